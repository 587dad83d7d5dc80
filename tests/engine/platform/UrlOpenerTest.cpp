// Which addresses the game may hand to the browser.

#include <gtest/gtest.h>

#include "engine/platform/UrlOpener.h"

// The scheme is matched without regard to case and must be followed by something to open. A space
// or line break anywhere refuses the whole address, even when its beginning is fine.
TEST(UrlOpener, TakesOnlyWebAndFileAddresses) {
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

// The last opened address is static and may have been set earlier in the run, so it is compared
// with its value before the call and not with an empty string.
TEST(UrlOpener, ARefusedAddressOpensNothing) {
  const std::string before = engine::UrlOpener::lastOpened();
  EXPECT_FALSE(engine::UrlOpener::Open("javascript:alert(1)"));
  EXPECT_EQ(engine::UrlOpener::lastOpened(), before);
}
