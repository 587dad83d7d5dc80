#pragma once
// The exit status of a step of the run, with the one line an error gets on stderr: 2 for the
// command line, 1 for anything else (content, a window that cannot open, …).

#include <cstdio>
#include <exception>

#include "app/CommandLine.h"
#include "engine/platform/Window.h"

namespace app {

template <class Step>
int Guarded(Step&& step) {
  try {
    return step();
  } catch (const UsageError& e) {
    std::fprintf(stderr, "ferrolune: %s\n", e.what());
    return 2;
  } catch (const engine::WindowError& e) {
    std::fprintf(stderr, "ferrolune: %s (try --headless)\n", e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ferrolune: %s\n", e.what());
  }
  return 1;
}

}  // namespace app
