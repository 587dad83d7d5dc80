/*
 * Picks the privacy address, the environment setting before the shipped page, and reports through
 * at most one callback before returning.
 */
#include "engine/platform/PrivacyConsent.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/platform/FileUrl.h"

namespace engine {

void PrivacyConsent::RequestPrivacyUrl(const std::function<void(const std::string&)>& onSuccess,
                                       const std::function<void(const std::string&)>& onFailure) {
  // A variable set to an empty string counts as unset.
  if (const char* setting = std::getenv("FERROLUNE_PRIVACY_URL"); setting && *setting) {
    if (onSuccess) onSuccess(setting);
    return;
  }
  std::error_code ec;
  const std::filesystem::path page = std::filesystem::absolute(Application::streamingAssetsPath() / PAGE, ec);
  if (ec || !std::filesystem::is_regular_file(page, ec)) {
    if (onFailure) onFailure("no privacy page at " + page.string());
    return;
  }
  if (onSuccess) onSuccess(FileUrl(page));
}

}  // namespace engine
