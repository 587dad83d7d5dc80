#include "engine/platform/UrlOpener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cctype>

#include "engine/core/Application.h"

#ifndef __EMSCRIPTEN__
#include "engine/platform/ChildProcess.h"
#endif

namespace engine {

namespace {

std::string& LastOpened() {
  static std::string last;
  return last;
}

bool HasScheme(std::string_view url, std::string_view scheme) {
  if (url.size() <= scheme.size() + 3) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  return url.substr(scheme.size(), 3) == "://";
}

#ifdef __EMSCRIPTEN__
// A new tab of the page's own browser; a relative address is the page's neighbour.
bool Launch(const std::string& url) {
  return EM_ASM_INT({ var w = window.open(UTF8ToString($0), '_blank'); if (!w) return 0; w.opener = null; return 1; }, url.c_str()) != 0;
}
#else
// The browser gets the address as its one argument, never through a shell.
bool Launch(const std::string& url) { return SpawnReaped("xdg-open", {url}).has_value(); }
#endif

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
  const bool printable = std::all_of(url.begin(), url.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // The unsigned cast keeps bytes from 0x80 up, as in UTF-8, from counting as negative and being
    // refused.
    return u > 0x20 && u != 0x7F;
  });
  return printable && (HasScheme(url, "http") || HasScheme(url, "https") || HasScheme(url, "file"));
}

bool UrlOpener::Open(const std::string& url) {
  if (!IsAllowed(url)) return false;
  LastOpened() = url;
  if (Application::isHeadless()) return true;
  return Launch(url);
}

const std::string& UrlOpener::lastOpened() { return LastOpened(); }

}  // namespace engine
