#pragma once
// The pick bodies, one template per item id, and the explosion a dynamite or fire ball ends in.

#include <vector>

#include "platform/Forward.h"
#include "platform/scene/Template.h"

namespace game {

/// Number of pick templates: items 0..16 (shovels), 17 (dynamite), 18 (fire ball).
inline constexpr int kPickTemplateCount = 19;

/// Wall contacts a pick of `itemId` lasts.
float PickHealth(int itemId);

/// The pick body of one item: sprite, circle body with its material, trail, fire and tag.
/// Without an atlas the pick draws nothing (tests).
platform::Template MakePickTemplate(int itemId, const platform::SpriteAtlas* atlas);
/// Templates of items 0..18, indexed by item id.
std::vector<platform::Template> MakePickTemplates(const platform::SpriteAtlas* atlas);
/// A burst of fire and smoke that removes itself when it has played.
platform::Template MakeExplosionTemplate();

}  // namespace game
