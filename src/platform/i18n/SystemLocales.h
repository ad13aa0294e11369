#pragma once
// The languages the player's system asks for, most preferred first.

#include <string>
#include <vector>

namespace platform {

/// SDL's preferred locales ("de_AT", "en"); empty when the system says nothing. The browser
/// build passes navigator.languages in their place.
std::vector<std::string> PreferredLocales();

}  // namespace platform
