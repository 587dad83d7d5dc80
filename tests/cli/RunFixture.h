#pragma once
// Runs the game's executable as a player would, headless, with its own data folder and, when a
// case breaks content, its own copy of the assets; gives back the exit status and stderr.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace clitest {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;  // the exit status; -1 when it hung and was stopped, 128+N for signal N
  std::string stderrText;
  // The lines on stderr that the game printed.
  std::vector<std::string> GameLines() const {
    std::vector<std::string> lines;
    std::istringstream in(stderrText);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("ferrolune: ", 0) == 0) lines.push_back(line);
    return lines;
  }
};

// The first line of a sanitizer's report on stderr, or empty. A sanitizer stops the run with a
// status of its own choosing (UndefinedBehaviorSanitizer: 1, as a refusal), so the status
// alone cannot tell a stop from a refusal.
inline std::string SanitizerReport(const std::string& stderrText) {
  std::istringstream in(stderrText);
  for (std::string line; std::getline(in, line);)
    if (line.find("runtime error:") != std::string::npos || line.find("ERROR: AddressSanitizer") != std::string::npos ||
        line.find("ERROR: LeakSanitizer") != std::string::npos || line.find("AddressSanitizer:DEADLYSIGNAL") != std::string::npos ||
        line.find("UndefinedBehaviorSanitizer:DEADLYSIGNAL") != std::string::npos)
      return line;
  return {};
}

inline std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() / ("ferrolune-cli-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(root);
    fs::create_directories(root);
    data = root / "data";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // A copy of the game's assets to break.
  fs::path CopyAssets() {
    const fs::path copy = root / "assets";
    if (!fs::exists(copy)) fs::copy(FERROLUNE_SOURCE_ASSETS, copy, fs::copy_options::recursive);
    return copy;
  }
  // Replaces the one place `from` occurs in a file of the copy.
  void Edit(const std::string& file, const std::string& from, const std::string& to) {
    const fs::path path = CopyAssets() / file;
    std::string text = ReadText(path);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << " has no " << from;
    text.replace(at, from.size(), to);
    fs::remove(path);
    WriteText(path, text);
  }

  // The headless run on a small frame; `args` come after.
  Outcome Run(std::vector<std::string> args, const std::map<std::string, std::string>& env = {},
              bool headless = true) {
    std::vector<std::string> argv{FERROLUNE_EXE};
    if (headless) argv.insert(argv.end(), {"--headless", "--screen", "320x180"});
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      const std::string key = entry.substr(0, entry.find('='));
      if (!env.count(key) && key != "FERROLUNE_SAVE_KEY") envText.push_back(entry);
    }
    for (const auto& [key, value] : env)
      if (value != "<unset>") envText.push_back(key + "=" + value);
    std::vector<char*> cargv, cenv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    for (auto& e : envText) cenv.push_back(e.data());
    cenv.push_back(nullptr);

    const fs::path errFile = root / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, root.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, FERROLUNE_EXE, &actions, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    Outcome out;
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start " << FERROLUNE_EXE;
      return out;
    }
    // A hang is a failure of its own: stopped after two minutes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        out.stderrText = ReadText(errFile);
        ADD_FAILURE() << "the game hung: " << out.stderrText;
        return out;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    out.stderrText = ReadText(errFile);
    // Whatever the case expects, a run the sanitizers stopped or reported on has failed.
    if (const std::string report = SanitizerReport(out.stderrText); !report.empty())
      ADD_FAILURE() << "sanitizer report (status " << out.status << "): " << report << "\n" << out.stderrText;
    return out;
  }

  // The game's one line on stderr, checked to hold every part (Run has checked that no
  // sanitizer stopped the run with the same status).
  static void ExpectOneLine(const Outcome& out, int status, const std::vector<std::string>& parts) {
    EXPECT_EQ(out.status, status) << out.stderrText;
    const auto lines = out.GameLines();
    ASSERT_EQ(lines.size(), 1u) << out.stderrText;
    for (const auto& part : parts) EXPECT_NE(lines[0].find(part), std::string::npos) << part << " in " << lines[0];
  }

  fs::path root, data;
};

}  // namespace clitest
