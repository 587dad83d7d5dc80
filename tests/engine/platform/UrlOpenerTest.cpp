// Which addresses the game may hand to the browser.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/platform/ChildProcess.h"
#include "engine/platform/FileUrl.h"
#include "engine/platform/UrlOpener.h"

// Checks the address filter, that a refused address leaves the opener's record alone, that encoded
// file paths pass the same filter, and that spawned helpers are reaped. Open is called only with
// an address it must refuse, so passing tests launch no browser. The last test reads /proc, so it
// needs a system that has it.
TEST(UrlOpener, TakesOnlyWebAndFileAddresses) {
  // Schemes match in either case, but an allowed scheme alone is not enough: an empty rest, a raw
  // blank or a newline still refuses the address.
  const std::pair<const char*, bool> cases[] = {
      {"https://ferrolune.example/privacy", true},
      {"http://ferrolune.example/", true},
      {"HTTPS://ferrolune.example/", true},
      {"file:///opt/ferrolune/assets/StreamingAssets/Privacy.html", true},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {"ftp://example.com/file", false},
      {"--help", false},
      {"https://", false},
      {"https://example.com/a b", false},
      {"https://example.com/\nfile:///etc/passwd", false},
      {"", false},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(engine::UrlOpener::IsAllowed(url), allowed) << url;
}

TEST(UrlOpener, ARefusedAddressOpensNothing) {
  // The record is static and outlives a test, so compare with its earlier value rather than assume
  // it is empty.
  const std::string before = engine::UrlOpener::lastOpened();
  EXPECT_FALSE(engine::UrlOpener::Open("javascript:alert(1)"));
  EXPECT_EQ(engine::UrlOpener::lastOpened(), before);
}

// An install folder with blanks or other signs still gives an address the opener takes.
TEST(UrlOpener, AFilePathIsPercentEncodedIntoAnAddress) {
  // Escapes work per UTF-8 byte, so ö becomes %C3%B6. A literal % must become %25, and a bare # or
  // ? would start a fragment or query.
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/ferrolune/Privacy.html", "file:///opt/ferrolune/Privacy.html"},
      {"/home/ann/my games/Privacy.html", "file:///home/ann/my%20games/Privacy.html"},
      {"/a/100%/b#c?d", "file:///a/100%25/b%23c%3Fd"},
      {"/spiele/größe", "file:///spiele/gr%C3%B6%C3%9Fe"},
      {"/x\n/y", "file:///x%0A/y"},
  };
  for (const auto& [path, url] : cases) {
    EXPECT_EQ(engine::FileUrl(path), url) << path;
    EXPECT_TRUE(engine::UrlOpener::IsAllowed(engine::FileUrl(path))) << path;
  }
}

// Every opener started is collected once it exits: no zombie per click.
TEST(UrlOpener, AStartedHelperIsCollectedWhenItExits) {
  std::vector<pid_t> started;
  for (int i = 0; i < 5; ++i) {
    const auto pid = engine::SpawnReaped("true", {"ignored"});
    ASSERT_TRUE(pid);
    started.push_back(*pid);
  }
  for (const pid_t pid : started) {
    const std::filesystem::path entry = "/proc/" + std::to_string(pid);
    // A zombie keeps its /proc entry until it is waited for, so a vanished entry proves
    // collection. Polling allows 500 x 10 ms, about 5 s per process.
    for (int i = 0; i < 500 && std::filesystem::exists(entry); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(std::filesystem::exists(entry)) << "process " << pid << " left as a zombie";
  }
  EXPECT_FALSE(engine::SpawnReaped("/nonexistent/opener", {}));
}
