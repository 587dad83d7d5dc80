// ferrolune in a browser page: the desktop's run, one frame per animation frame. The page
// (app/web/shell.js) passes the command line from its address, mounts the data folder and
// reads the exit status and the report when the run ends.

#include <emscripten.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "app/RunGuard.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderModule.h"

namespace {

// Where the report goes when the address names none: the page reads it back.
constexpr const char* kPageReport = "/tmp/ferrolune-report.json";

std::unique_ptr<app::GameRun> gRun;
std::filesystem::path gReport;
int gFrames = 0;

void End(int status) {
  emscripten_cancel_main_loop();
  gRun.reset();
  std::string report;
  if (!gReport.empty()) {
    std::ifstream in(gReport, std::ios::binary);
    report.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::fflush(stdout);
  std::fflush(stderr);
  EM_ASM({ Module.ferroluneEnded($0, UTF8ToString($1)); }, status, report.c_str());
}

void Step() {
  bool going = true;
  const int status = app::Guarded([&] {
    going = gRun->Frame();
    return going ? 0 : gRun->Finish();
  });
  if (!going || status != 0) {
    End(status);
    return;
  }
  // For the page's tests and scripts: frames run so far.
  EM_ASM({ Module.ferroluneFrames = $0; }, ++gFrames);
}

}  // namespace

int main(int argc, char** argv) {
  const int status = app::Guarded([&] {
    app::Options options = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help || options.version) {
      std::fputs(options.help ? app::UsageText().c_str() : "Ferrolune " FERROLUNE_VERSION "\n", stdout);
      return 0;
    }
    if (options.report.empty()) options.report = kPageReport;
    gReport = options.report;
    gRun = std::make_unique<app::GameRun>(options);
    // F12's PNG, written into the data folder, is offered to the player as a download.
    if (auto* render = gRun->engine().FindModule<engine::RenderModule>()) {
      render->ScreenshotSaved.Subscribe([](const std::filesystem::path& file) {
        EM_ASM({ if (Module.ferroluneScreenshot) Module.ferroluneScreenshot(UTF8ToString($0)); }, file.string().c_str());
      });
    }
    return -1;
  });
  if (status >= 0) {
    End(status);
    return status;
  }
  emscripten_set_main_loop(Step, 0, false);
  return 0;
}
