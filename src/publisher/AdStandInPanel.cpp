/*
 * Acts out a full-screen ad that lasts a fixed time. The stored callback doubles as the busy flag:
 * Present sets it and starts the countdown, Update runs the time down, and OnClickClose takes it
 * back and reports whether the time had run out.
 */
#include "publisher/AdStandInPanel.h"

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace game {

void AdStandInPanel::Present(platform::AdFormat format, std::function<void(bool)> closed) {
  if (closed_) {
    // One ad at a time, like the real SDK; the newcomer counts as closed early.
    if (closed) closed(false);
    return;
  }
  closed_ = std::move(closed);
  remaining_ = kDuration;
  shownSeconds_ = -1;
  if (platform::Text* t = titleText.Get())
    t->SetMessage(format == platform::AdFormat::Rewarded ? platform::Message("Advertisement\n(rewarded)")
                                                         : platform::Message("Advertisement"));
  if (platform::GameObject* p = panel.Get()) p->SetActive(true);
  Paint();
}

void AdStandInPanel::Update() {
  if (!closed_ || remaining_ <= 0.f) return;
  // The game is frozen while an ad shows: count real time.
  remaining_ = std::max(0.f, remaining_ - platform::Engine::Get().time.unscaledDeltaTime);
  Paint();
}

void AdStandInPanel::Paint() {
  const int seconds = static_cast<int>(std::ceil(remaining_));
  // Labels change only when the whole second does: 4.2 s left still reads 5. Present sets
  // shownSeconds_ to -1 so that its own call paints.
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  if (platform::Text* t = countdownText.Get()) t->SetText(seconds > 0 ? std::to_string(seconds) : "");
  if (platform::Text* t = closeText.Get())
    t->SetMessage(seconds > 0 ? platform::Message("Skip") : platform::Message("Close"));
}

void AdStandInPanel::OnClickClose() {
  if (!closed_) return;
  // Taken out before the call, so the callback finds the panel free and may Present again.
  auto closed = std::move(closed_);
  closed_ = nullptr;
  const bool watched = remaining_ <= 0.f;
  if (platform::GameObject* p = panel.Get()) p->SetActive(false);
  closed(watched);
}

}  // namespace game
