#include "base/BackKey.h"

#include <SDL.h>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace game {

void BackKey::OnEnable() {
  Enlist(this);
}

void BackKey::OnDisable() {
  Unlist(this);
}

void BackKey::Update() {
  // Every shown close button sees the key; the first shown answers it for all.
  if (Shown().empty() || Shown().front() != this) return;
  const platform::Input& input = platform::Engine::Get().input;
  if (input.GetKeyDown(SDLK_ESCAPE) || input.GetKeyDown(SDLK_AC_BACK)) CloseTopPanel();
}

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

bool BackKey::CloseTopPanel() {
  // The last shown first: a panel opened over another closes before it.
  const std::vector<BackKey*> shown = Shown();
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    if (!(*it)->OnTop()) continue;
    if (!(*it)->ready || (*it)->ready()) (*it)->GetComponent<platform::Button>()->onClick.Invoke();
    return true;
  }
  return false;
}

}  // namespace game
