#pragma once
// The privacy-consent service: it answers with the address of the player's data-privacy
// page, the page shipped in the streaming assets ("Privacy.html") unless the environment
// variable FERROLUNE_PRIVACY_URL points elsewhere.

#include <functional>
#include <string>

namespace engine {

class PrivacyConsent {
 public:
  static constexpr const char* PAGE = "Privacy.html";

  // Calls onSuccess with the address, or onFailure (when given) with the reason when there
  // is no page to point at.
  static void RequestPrivacyUrl(const std::function<void(const std::string&)>& onSuccess,
                                const std::function<void(const std::string&)>& onFailure = {});
};

}  // namespace engine
