#include "engine/core/FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  // Every arena, the free pages inside it too, not only the top of the main heap.
  malloc_trim(0);
#endif
}

}  // namespace engine
