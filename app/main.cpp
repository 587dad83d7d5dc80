// ferrolune: the game's executable.

#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "app/RunGuard.h"

int main(int argc, char** argv) {
  // Parsing runs inside the guard too: a usage error exits with 2, any other std::exception with
  // 1.
  return app::Guarded([&] {
    const app::Options options = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help) {
      std::fputs(app::UsageText().c_str(), stdout);
      return 0;
    }
    if (options.version) {
      std::printf("Ferrolune %s\n", FERROLUNE_VERSION);
      return 0;
    }
    app::GameRun run(options);
    // The body is empty because Frame does the work; Finish follows once it returns false.
    while (run.Frame()) {
    }
    return run.Finish();
  });
}
