#pragma once
// Freed heap memory handed back to the system. The allocator keeps freed pages in the middle
// of its heap resident for reuse, so after a scene is replaced the process would hold the
// highest heap it ever reached; called when a scene has been swapped for another.

namespace engine {

void ReturnFreedMemory();

}  // namespace engine
