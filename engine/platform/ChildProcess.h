#pragma once
// Starting a helper program (the desktop's opener) that runs on by itself: no shell, its
// arguments as given, and its exit collected in the background so it never lingers as a
// zombie.

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace engine {

// The child's process id, or none when it could not be started.
std::optional<pid_t> SpawnReaped(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace engine
