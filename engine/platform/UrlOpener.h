#pragma once
// Opens an address in the desktop's browser. Only http, https and file addresses are taken;
// anything else (another scheme, blanks or control characters) is refused. Headless runs
// open nothing and only remember the address, like every run does.

#include <string>
#include <string_view>

namespace engine {

class UrlOpener {
 public:
  static bool IsAllowed(std::string_view url);
  // False when the address is refused or the browser could not be started.
  static bool Open(const std::string& url);
  // The last address that was taken, for tests and the report; empty before the first.
  static const std::string& lastOpened();
};

}  // namespace engine
