/*
 * Copies SDL's locale list into owned strings, keeping its order.
 */
#include "platform/i18n/SystemLocales.h"

#include <SDL.h>

namespace platform {

std::vector<std::string> PreferredLocales() {
  std::vector<std::string> out;
  SDL_Locale* list = SDL_GetPreferredLocales();
  if (!list) return out;
  // An entry with a null language ends the array.
  for (const SDL_Locale* l = list; l->language; ++l) {
    std::string code = l->language;
    if (l->country) code += std::string("_") + l->country;
    out.push_back(std::move(code));
  }
  // Frees the entries' strings too, so it must follow the copying.
  SDL_free(list);
  return out;
}

}  // namespace platform
