#pragma once
// A line of text drawn in the world at its object (the mine's floating storage-full warning).

#include <string>

#include "platform/core/Math.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Renderer2D.h"

namespace game {

/// Centred on the object's position; `size` is the letter height in world units, scaled by the
/// object's scale.
class WorldText : public platform::Renderer2D {
 public:
  std::string text;
  float size = 0.5f;
  platform::TextDrawStyle style;

  void Draw(platform::RenderContext& context) override;
};

}  // namespace game
