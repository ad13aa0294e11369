#pragma once
// Small builders for the interface of the game's scenes, so every panel shares one look.

#include <string>

#include "base/CanvasOrder.h"
#include "platform/Forward.h"
#include "platform/core/Math.h"
#include "platform/i18n/Tr.h"
#include "platform/render/TextAnchor.h"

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
/// What a panel's dim layer leaves of the game under it.
inline constexpr platform::Color kDim{0.03f, 0.04f, 0.08f, 0.78f};

/// Canvas y of the bottom edge of a panel anchored to the canvas' bottom (0 for any other), so a
/// layout given from the canvas' bottom can be laid out in the panel.
float BottomEdgeOf(platform::Transform* panel);
/// A rect-transformed child with anchors, pivot, position and size (canvas units).
platform::GameObject* Element(platform::Scene& scene, const std::string& name, platform::Transform* parent,
                              platform::Vector2 anchorMin, platform::Vector2 anchorMax, platform::Vector2 pivot,
                              platform::Vector2 position, platform::Vector2 size);
/// Centered on its parent's middle.
platform::GameObject* Centered(platform::Scene& scene, const std::string& name, platform::Transform* parent,
                               platform::Vector2 position, platform::Vector2 size);
/// A canvas of its own that lays out like `like` and draws at `order` (drag layers, panels).
platform::GameObject* OverlayCanvas(platform::Scene& scene, const std::string& name, const platform::Canvas& like,
                                    CanvasOrder order);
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
/// A wedge of a disc filling the object, `share` of the full turn clockwise from the disc's left
/// end (or its top); it takes no presses (the roulette's zones, the wheel's sectors).
platform::Image* DiscWedge(platform::GameObject* g, float share, bool fromTop, platform::Color color);
/// A text filling its parent (with an inset), outlined for readability. A text with words is shown
/// in the player's language and relabelled when it changes; one without letters (an amount,
/// "0/30", "10:00") is shown as written.
platform::Text* Label(platform::Scene& scene, platform::Transform* parent, const platform::Message& text,
                      float size, platform::TextAnchor align = platform::TextAnchor::MiddleCenter,
                      float inset = 8.f);
/// A button panel with a label.
platform::Button* LabelButton(platform::Scene& scene, const char* name, platform::Transform* parent,
                              platform::Vector2 position, platform::Vector2 size, const char* sprite,
                              const platform::Message& text, float textSize = 56.f);

// The panel scaffold: every panel is a root filling its canvas, a dim layer that takes the presses
// under it, a window with a title, and a way out that Escape and the phone's Back key press too.

/// An element filling `parent` (a panel's root, its dim layer).
platform::GameObject* Fill(platform::Scene& scene, const std::string& name, platform::Transform* parent);
/// Dims what lies under `g` (an element filling its parent) and takes every press there.
platform::Image* Dim(platform::GameObject* g, platform::Color color = kDim);
/// A dim layer filling `parent`.
platform::Image* DimLayer(platform::Scene& scene, platform::Transform* parent, platform::Color color = kDim,
                          const std::string& name = "Backdrop");
/// A panel's window: the panel sprite centred on `parent` at `position`.
platform::GameObject* Window(platform::Scene& scene, const std::string& name, platform::Transform* parent,
                             platform::Vector2 position, platform::Vector2 size, const char* sprite = "panel");
/// The title along a window's top, `sideInset` narrower than the window (room for a close button).
platform::Text* WindowTitle(platform::Scene& scene, platform::Transform* window,
                            const platform::Message& text, float size, platform::Color color = kGold,
                            float sideInset = 60.f, float height = 120.f, float top = 40.f,
                            const char* name = "Title");
/// The red close button with its cross in a window's top right corner, its centre `inset` in from
/// the corner.
platform::Button* CloseCross(platform::Scene& scene, platform::Transform* window, platform::Vector2 inset,
                             float size = 144.f, float crossSize = 80.f, float crossLift = 4.f,
                             const char* name = "Close");
/// Keeps a label clear of the icons at its button's ends, `side` units wide each: it stays centred
/// on one line, and a longer translation shrinks instead of running under an icon.
void ClearOfIcons(platform::Text* label, float side);
/// The label of a labelled button.
platform::Text* LabelOf(platform::Button* button);

/// A labelled button that closes a panel or turns its offer down.
platform::Button* BackButton(platform::Scene& scene, const char* name, platform::Transform* window,
                             platform::Vector2 position, platform::Vector2 size, const char* sprite,
                             const platform::Message& text, float textSize);

}  // namespace game::ui
