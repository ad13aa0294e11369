/*
 * Lets Escape or the Android back key press the close button of the panel on top. Enabled
 * components register in one shared list, in the order they were shown. The first in the list
 * polls the keys for all, and CloseTopPanel then searches from the newest for a button that is
 * really reachable.
 */
#include "feedback/BackKey.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {

std::vector<BackKey*>& ShownList() {
  static std::vector<BackKey*> list;
  return list;
}

}  // namespace

const std::vector<BackKey*>& BackKey::Shown() {
  return ShownList();
}

void BackKey::OnEnable() {
  ShownList().push_back(this);
}

void BackKey::OnDisable() {
  auto& list = ShownList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void BackKey::Update() {
  // Every shown close button sees the key; the first shown answers it for all.
  if (ShownList().empty() || ShownList().front() != this) return;
  const platform::Input& input = platform::Engine::Get().input;
  if (input.GetKeyDown(SDLK_ESCAPE) || input.GetKeyDown(SDLK_AC_BACK)) CloseTopPanel();
}

// Casts at the button's centre and climbs from whatever was hit, so a hit on the button's icon or
// label counts, while a panel covering the button makes this false.
bool BackKey::OnTop() {
  auto* button = GetComponent<platform::Button>();
  auto* rt = GetComponent<platform::RectTransform>();
  platform::EventSystem* events = platform::EventSystem::current();
  if (!button || !rt || !events || !button->IsInteractable()) return false;
  platform::GameObject* hit = events->Raycast(rt->ScreenCenter());
  for (platform::Transform* t = hit ? &hit->transform : nullptr; t; t = t->parent())
    if (t == &gameObject()->transform) return true;
  return false;
}

// Walks a copy, so a change to the list during the calls cannot invalidate the iterators. A top
// panel whose `ready` says no still ends the search with true, which keeps the key from closing a
// panel beneath it.
bool BackKey::CloseTopPanel() {
  // The last shown first: a panel opened over another closes before it.
  const std::vector<BackKey*> shown = ShownList();
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    if (!(*it)->OnTop()) continue;
    if (!(*it)->ready || (*it)->ready()) (*it)->GetComponent<platform::Button>()->onClick.Invoke();
    return true;
  }
  return false;
}

}  // namespace game
