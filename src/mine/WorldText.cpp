/*
 * Draws a string at its object's position, its letter height multiplied by the object's vertical
 * scale.
 */
#include "mine/WorldText.h"

#include "platform/core/GameObject.h"

namespace game {

void WorldText::Draw(platform::RenderContext& context) {
  if (text.empty()) return;
  const platform::Transform& t = *transform();
  context.DrawText(text, t.position(), size * t.lossyScale().y, style);
}

}  // namespace game
