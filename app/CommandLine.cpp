/*
 * Turns the argument list into Options in one pass from left to right, then checks the
 * combinations that can be judged only when all options are known. Values are converted and
 * range-checked as they are met, and the first mistake ends the parse with a UsageError. Nothing
 * here looks at the disk or the build: whether a file exists or a level index is too high is
 * decided later by GameRun.
 */
#include "app/CommandLine.h"

#include "engine/core/CharConv.h"

namespace app {

namespace {
// The whole text has to be used up: "12x" stops before its end and is refused rather than read as
// 12.
template <class N>
N Number(const std::string& option, const std::string& text) {
  N value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = engine::FromChars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) throw UsageError(option + ": \"" + text + "\" is not a valid number");
  return value;
}
}  // namespace

std::string UsageText() {
  // The text is kept by hand. The 120 s, the exit statuses and the default size repeat values set
  // elsewhere, so they have to change together.
  return "Usage: ferrolune [options]\n"
         "  --help                 show this text\n"
         "  --version              show the version\n"
         "  --assets DIR           the assets folder\n"
         "  --data-dir DIR         the folder for the save file, preferences and screenshots\n"
         "  --level N              start build index N once the menu's singletons are up\n"
         "  --scene FILE           play a scene file from anywhere as the level after the build's last\n"
         "  --headless             no window: offscreen rendering, or none\n"
         "  --screen WxH           window or offscreen size (default 1280x720)\n"
         "  --frames N             quit after N frames\n"
         "  --fixed-dt S           every frame takes S seconds\n"
         "  --seed N               seed of the random source\n"
         "  --input-script FILE    timed input from a JSON file\n"
         "  --autopilot            steer the ball along the level's demo path\n"
         "  --newcomer             with --autopilot: steer as a first-time player with keys would\n"
         "                         (a decision every 0.25 s, 0.3 s to react, taps, aim off; by --seed)\n"
         "  --attempts N           with --autopilot: restart after a loss, up to N attempts in all\n"
         "  --screenshot FILE      write a PNG of the last frame\n"
         "  --report FILE          write a JSON summary at exit\n"
         "  --no-render            with --headless: run every system but drawing, no GL context\n"
         "  --replay FILE          play a recorded run (a .replay file); the report says whether it\n"
         "                         matched the recording\n"
         "Exit status: 0 done, 1 broken content, a refused replay or a fault, 2 a mistake on the command line (or in\n"
         "the input script), 3 the autopilot held 120 s at one waypoint or with no ball to steer.\n";
}

// The list must not hold the program's name, which would be refused as an unknown option. A
// repeated option takes its last value: "--level 1 --level 2" gives 2.
Options ParseCommandLine(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i on to the value, so the loop does not read it as an option; call it once per option.
    // Whatever follows is taken, even another option: "--report --headless" names a report file
    // "--headless".
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
      // An empty path would mean the working folder, or be ignored: never what was meant.
      if (args[i + 1].empty()) throw UsageError(a + " needs a value, not an empty one");
      return args[++i];
    };
    // Parsing goes on after this, so "--help --bogus" is still an error.
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--assets") {
      o.assets = value();
    } else if (a == "--data-dir") {
      o.dataDir = value();
    } else if (a == "--level") {
      // Only the lower bound can be checked here; the upper one needs the engine's count of
      // scenes.
      o.level = Number<int>(a, value());
      if (*o.level < 0) throw UsageError("--level must be 0 or more");
    } else if (a == "--scene") {
      o.scene = value();
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--no-render") {
      o.noRender = true;
    } else if (a == "--screen") {
      const std::string& v = value();
      // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2"
      // for the height, which Number refuses.
      const auto x = v.find('x');
      if (x == std::string::npos) throw UsageError("--screen expects WxH, e.g. 1280x720");
      o.width = Number<int>(a, v.substr(0, x));
      o.height = Number<int>(a, v.substr(x + 1));
      if (o.width < 16 || o.height < 16 || o.width > 16384 || o.height > 16384)
        throw UsageError("--screen size must lie between 16 and 16384 pixels");
    } else if (a == "--frames") {
      o.frames = Number<std::int64_t>(a, value());
      if (*o.frames < 1) throw UsageError("--frames must be 1 or more");
    } else if (a == "--fixed-dt") {
      o.fixedDeltaTime = Number<float>(a, value());
      // Written as a negated comparison so that a NaN, which compares false with everything, is
      // refused too.
      if (!(*o.fixedDeltaTime > 0.0f) || *o.fixedDeltaTime > 1.0f)
        throw UsageError("--fixed-dt must lie above 0 and at most 1 second");
    } else if (a == "--seed") {
      o.seed = Number<std::uint64_t>(a, value());
    } else if (a == "--input-script") {
      o.inputScript = value();
    } else if (a == "--autopilot") {
      o.autopilot = true;
    } else if (a == "--newcomer") {
      o.newcomer = true;
    } else if (a == "--attempts") {
      o.attempts = Number<int>(a, value());
      if (o.attempts < 1) throw UsageError("--attempts must be 1 or more");
    } else if (a == "--screenshot") {
      o.screenshot = value();
    } else if (a == "--report") {
      o.report = value();
    } else if (a == "--replay") {
      o.replay = value();
    } else {
      throw UsageError("unknown option \"" + a + "\" (see --help)");
    }
  }
  // These checks wait for the end of the loop so that the order of the options does not matter:
  // "--no-render --headless" is fine.
  if (o.noRender && !o.headless) throw UsageError("--no-render needs --headless");
  if (o.noRender && !o.screenshot.empty()) throw UsageError("--screenshot needs drawing: drop --no-render");
  if (o.newcomer && !o.autopilot) throw UsageError("--newcomer needs --autopilot");
  // The default is 1, so an explicit "--attempts 1" passes without --autopilot.
  if (o.attempts != 1 && !o.autopilot) throw UsageError("--attempts needs --autopilot");
  // Each of the two picks the level to start, and a run has only one.
  if (o.level && !o.scene.empty()) throw UsageError("--level and --scene cannot be combined");
  if (!o.replay.empty()) {
    if (o.level || !o.scene.empty()) throw UsageError("--replay plays the level it was recorded in: drop --level and --scene");
    // --newcomer and more than one attempt are ruled out with --autopilot, since the checks above
    // tie them to it.
    if (o.autopilot || !o.inputScript.empty()) throw UsageError("--replay steers with its own input: drop --autopilot and --input-script");
  }
  return o;
}

}  // namespace app
