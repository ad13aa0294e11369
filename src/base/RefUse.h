#pragma once
// What the game does through a reference that may have gone (a panel's part, a label): nothing
// when it has, so callers do not each spell the check out.

#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {

inline void SetShown(const platform::Ref<platform::GameObject>& g, bool shown) {
  if (platform::GameObject* o = g.Get()) o->SetActive(shown);
}

/// Shown by its own flag (a hidden parent may still hide it).
inline bool IsShown(const platform::Ref<platform::GameObject>& g) {
  const platform::GameObject* o = g.Get();
  return o && o->activeSelf();
}

/// Shows or hides the object a component sits on.
template <class T>
void SetShownOf(const platform::Ref<T>& c, bool shown) {
  if (T* component = c.Get()) component->gameObject()->SetActive(shown);
}

inline void SetText(const platform::Ref<platform::Text>& t, std::string_view text) {
  if (platform::Text* label = t.Get()) label->SetText(text);
}

/// Shows a text in the player's language, relabelled when the language changes.
inline void SetMessage(const platform::Ref<platform::Text>& t, platform::Message message) {
  if (platform::Text* label = t.Get()) label->SetMessage(std::move(message));
}

inline void SetInteractable(const platform::Ref<platform::Button>& b, bool interactable) {
  if (platform::Button* button = b.Get()) button->interactable = interactable;
}

}  // namespace game
