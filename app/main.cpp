// ferrolune: the game's executable.

#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "engine/core/ContentError.h"
#include "engine/platform/Window.h"

int main(int argc, char** argv) {
  app::Options options;
  try {
    // All arguments are parsed first, so a bad option fails even next to --help.
    options = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const app::UsageError& e) {
    std::fprintf(stderr, "ferrolune: %s\n", e.what());
    return 2;
  }
  if (options.help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("Ferrolune %s\n", FERROLUNE_VERSION);
    return 0;
  }
  try {
    // Lives inside the try block: an exception from construction or a frame unwinds the run before
    // the message is printed.
    app::GameRun run(options);
    while (run.Frame()) {
    }
    return run.Finish();
  } catch (const app::UsageError& e) {
    // This handler must precede the std::exception one, which would catch the error too; a usage
    // error exits with 2, the others with 1.
    std::fprintf(stderr, "ferrolune: %s\n", e.what());
    return 2;
  } catch (const engine::WindowError& e) {
    std::fprintf(stderr, "ferrolune: %s (try --headless)\n", e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ferrolune: %s\n", e.what());
  }
  return 1;
}
