/*
 * Draws either fixed text or a translatable message at the object's position. A message is
 * resolved into `text_` and resolved again only when the localization version changes, so drawing
 * each frame costs just a comparison.
 */
#include "feedback/WorldText.h"

#include "platform/core/GameObject.h"
#include "platform/i18n/Localization.h"

namespace game {

const std::string& WorldText::text() const {
  Refresh();
  return text_;
}

void WorldText::SetText(std::string_view value) {
  hasMessage_ = false;
  text_.assign(value.data(), value.size());  // keeps the buffer of a coin's value set on every pop
}

void WorldText::SetMessage(platform::Message message) {
  message_ = std::move(message);
  hasMessage_ = true;
  // Forgets the version of the previous message; otherwise Refresh would keep the old text while
  // the language stays the same.
  resolvedAt_ = 0;
  Refresh();
}

void WorldText::Refresh() const {
  if (!hasMessage_) return;
  const uint64_t now = platform::Localization::Get().version();
  if (now == resolvedAt_) return;
  resolvedAt_ = now;
  text_ = message_.Resolve();
}

void WorldText::Draw(platform::RenderContext& context) {
  const std::string& shown = text();
  if (shown.empty()) return;
  const platform::Transform& t = *transform();
  // Only the vertical scale counts: size 0.5 at scale 2 draws letters 1 unit high.
  context.DrawText(shown, t.position(), size * t.lossyScale().y, style);
}

}  // namespace game
