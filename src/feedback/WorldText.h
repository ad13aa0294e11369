#pragma once
// A line of text drawn in the world at its object (the sale point's sign, the storage-full warning,
// a coin's value).

#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/i18n/Tr.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Renderer2D.h"

namespace game {

/// Centred on the object's position; `size` is the letter height in world units, scaled by the
/// object's scale.
class WorldText : public platform::Renderer2D {
 public:
  float size = 0.5f;
  platform::TextDrawStyle style;

  /// What it shows (in the current language when it shows a message).
  const std::string& text() const;
  /// Shows `value` as written (an amount, a gate's "x2"); drops a message set before.
  void SetText(std::string_view value);
  /// Shows `message` in the current language, and in the new one after a change of language.
  void SetMessage(platform::Message message);
  /// The message it shows; null after SetText.
  const platform::Message* message() const { return hasMessage_ ? &message_ : nullptr; }

  void Draw(platform::RenderContext& context) override;

 private:
  void Refresh() const;

  mutable std::string text_;
  platform::Message message_;
  bool hasMessage_ = false;
  mutable uint64_t resolvedAt_ = 0;
};

}  // namespace game
