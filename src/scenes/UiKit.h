#pragma once
// Small builders for the interface of the game's scenes, so every panel shares one look.

#include <string>

#include "platform/core/Math.h"
#include "platform/render/TextAnchor.h"

namespace platform {
class ParticleAttractor;
class Button;
class Canvas;
class GameObject;
class Image;
class Scene;
class Text;
class Transform;
}  // namespace platform

namespace game::ui {

// The look's colours.
inline constexpr platform::Color kBuy = platform::Color::Hex(0x5DBB3FFF);
inline constexpr platform::Color kUpgrade = platform::Color::Hex(0x3F8FD8FF);
inline constexpr platform::Color kSell = platform::Color::Hex(0xF08A24FF);
inline constexpr platform::Color kDisabled = platform::Color::Hex(0x8C8C8CFF);
inline constexpr platform::Color kGold = platform::Color::Hex(0xFFC93CFF);
inline constexpr platform::Color kShaft = platform::Color::Hex(0x26304AFF);
/// The body of the "panel" sprite (palette e), for plain fills that continue a panel.
inline constexpr platform::Color kPanelBody = platform::Color::Hex(0x56648AFF);
inline constexpr platform::Color kPriceOk = platform::Color::Hex(0x7CFC5AFF);
inline constexpr platform::Color kPriceNo = platform::Color::Hex(0xFF5A4AFF);

/// A rect-transformed child with anchors, pivot, position and size (canvas units).
platform::GameObject* Element(platform::Scene& scene, const std::string& name, platform::Transform* parent,
                              platform::Vector2 anchorMin, platform::Vector2 anchorMax, platform::Vector2 pivot,
                              platform::Vector2 position, platform::Vector2 size);
/// Centered on its parent's middle.
platform::GameObject* Centered(platform::Scene& scene, const std::string& name, platform::Transform* parent,
                               platform::Vector2 position, platform::Vector2 size);
/// A canvas of its own that lays out like `like` and draws at `sortingOrder` (drag layers, panels).
platform::GameObject* OverlayCanvas(platform::Scene& scene, const std::string& name, const platform::Canvas& like,
                                    int sortingOrder);
/// Coins on the canvas (real time) that fly from where they are emitted to `target` and report
/// each arrival through the returned attractor (its system() emits them). Not playing at start.
platform::ParticleAttractor* CoinFlight(platform::Scene& scene, platform::Transform* parent,
                                        platform::Vector2 position, platform::GameObject* target,
                                        int maxParticles);
/// A sliced sprite image filling the object (sprite from the game atlas).
platform::Image* Panel(platform::GameObject* g, const char* sprite = "panel",
                       platform::Color color = platform::Color::White());
/// A plain image of a sprite.
platform::Image* Icon(platform::GameObject* g, const char* sprite, bool preserveAspect = true);
/// A text filling its parent (with an inset), outlined for readability.
platform::Text* Label(platform::Scene& scene, platform::Transform* parent, const std::string& text, float size,
                      platform::TextAnchor align = platform::TextAnchor::MiddleCenter, float inset = 8.f);
/// A button panel with a label.
platform::Button* LabelButton(platform::Scene& scene, const char* name, platform::Transform* parent,
                              platform::Vector2 position, platform::Vector2 size, const char* sprite,
                              const std::string& text, float textSize = 56.f);

}  // namespace game::ui
