/*
 * Builds the interface's objects in code, from bare rectangles up to whole buttons and windows.
 * Element creates a child and places it; Centered and Fill are Element with fixed anchors, and the
 * larger builders start from one of these. Panel, Icon, DiscWedge and Dim instead add an Image to
 * an object the caller already has. Whether that image takes presses matters: pictures and labels
 * let them through to the button or panel they lie on. No state is kept here between calls, and
 * the returned pointers let the caller adjust the piece further.
 */
#include "base/UiKit.h"

#include <algorithm>
#include <cctype>

#include "base/BackKey.h"
#include "base/Bursts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleAttractor.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game::ui {

using namespace platform;

float BottomEdgeOf(Transform* panel) {
  auto* rt = panel ? panel->gameObject->GetComponent<RectTransform>() : nullptr;
  // Only with both vertical anchors at 0 does the position count from the parent's bottom and
  // sizeDelta.y equal the full height, which the formula below relies on.
  if (!rt || rt->anchorMin.y != 0.f || rt->anchorMax.y != 0.f) return 0.f;
  // With position y 400, pivot 0.5 and height 720 the edge is at 400 - 360 = 40.
  return rt->anchoredPosition().y - rt->pivot.y * rt->sizeDelta.y;
}

GameObject* Element(Scene& scene, const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                    Vector2 pivot, Vector2 position, Vector2 size) {
  GameObject* g = scene.CreateGameObject(name, parent);
  g->AddComponent<RectTransform>()->Set(anchorMin, anchorMax, pivot, position, size);
  return g;
}

GameObject* Centered(Scene& scene, const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
  return Element(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

// The root has no parent, so it scales by its own canvas settings. Copying both from `like` keeps
// a unit the same size on the two canvases, so positions can be carried from one to the other.
GameObject* OverlayCanvas(Scene& scene, const std::string& name, const Canvas& like, CanvasOrder order) {
  GameObject* root = scene.CreateGameObject(name);
  root->AddComponent<RectTransform>();
  auto* canvas = root->AddComponent<Canvas>();
  canvas->referenceResolution = like.referenceResolution;
  canvas->matchWidthOrHeight = like.matchWidthOrHeight;
  canvas->sortingOrder = SortingOrder(order);
  return root;
}

ParticleAttractor* CoinFlight(Scene& scene, Transform* parent, Vector2 position, GameObject* target,
                              int maxParticles) {
  GameObject* coins = Centered(scene, "Money Particles", parent, position, {10, 10});
  ParticleSystem* ps = AddCanvasBurst(coins,
                                      {.sprite = "icon_coin", .lifetime = {1.0f, 1.4f}, .speed = {3.f, 7.f},
                                       .size = 0.6f, .shape = ParticleShapeType::Cone, .angle = 70.f},
                                      100.f);
  // Caps the coins alive at once. The system has to exist before the attractor below, which is
  // handed it last.
  ps->maxParticles = maxParticles;
  auto* attractor = coins->AddComponent<ParticleAttractor>();
  attractor->target = target;
  attractor->delay = 0.2f;
  attractor->arrivalRadius = 20.f;
  attractor->SetSystem(ps);
  return attractor;
}

// Presses are left switched on, unlike in Icon, because this image is the surface that a button or
// window is pressed on. Slicing keeps the sprite's corners undistorted at any size.
Image* Panel(GameObject* g, const char* sprite, Color color) {
  auto* img = g->AddComponent<Image>();
  img->sprite = Assets::Get().GetSprite(sprite);
  img->type = Image::Type::Sliced;
  img->color = color;
  return img;
}

Image* Icon(GameObject* g, const char* sprite, bool preserveAspect) {
  auto* img = g->AddComponent<Image>();
  img->sprite = Assets::Get().GetSprite(sprite);
  img->preserveAspect = preserveAspect;
  img->raycastTarget = false;
  return img;
}

Image* DiscWedge(GameObject* g, float share, bool fromTop, Color color) {
  auto* img = g->AddComponent<Image>();
  img->sprite = Assets::Get().GetSprite("builtin/disc");
  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Radial360;
  // The sweep starts here and runs clockwise: a share of 0.25 covers twelve to three o'clock from
  // the top, or nine to twelve from the left.
  img->fillOrigin = fromTop ? Image::FillOrigin::Top : Image::FillOrigin::Left;
  img->fillClockwise = true;
  img->fillAmount = share;
  img->color = color;
  img->raycastTarget = false;
  return img;
}

namespace {

bool HasLetters(std::string_view s) {
  // The cast is required, since isalpha is undefined for negative values and bytes of non-ASCII
  // text can be negative as char.
  return std::any_of(s.begin(), s.end(),
                     [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

Text* Label(Scene& scene, Transform* parent, const Message& text, float size, TextAnchor align, float inset) {
  GameObject* g = scene.CreateGameObject("Label", parent);
  g->AddComponent<RectTransform>()->StretchToParent(inset);
  auto* t = g->AddComponent<Text>();
  // The test looks at the msgid, not the resolved text, so the choice is the same in every
  // language. A message with letters is handed over whole so that it can be resolved again later;
  // "0/30" is resolved once, here.
  if (HasLetters(text.msgid()))
    t->SetMessage(text);
  else
    t->SetText(text.Resolve());
  t->fontSize = size;
  t->alignment = align;
  t->outlineWidth = 4.f;
  t->raycastTarget = false;
  return t;
}

Button* LabelButton(Scene& scene, const char* name, Transform* parent, Vector2 position, Vector2 size,
                    const char* sprite, const Message& text, float textSize) {
  GameObject* g = Centered(scene, name, parent, position, size);
  Panel(g, sprite);
  auto* b = g->AddComponent<Button>();
  Label(scene, &g->transform, text, textSize);
  return b;
}

GameObject* Fill(Scene& scene, const std::string& name, Transform* parent) {
  // Anchors on opposite corners with a zero size make the rectangle follow its parent's, even when
  // that is resized later.
  return Element(scene, name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

Image* Dim(GameObject* g, Color color) {
  auto* img = g->AddComponent<Image>();
  img->color = color;
  return img;
}

Image* DimLayer(Scene& scene, Transform* parent, Color color, const std::string& name) {
  return Dim(Fill(scene, name, parent), color);
}

GameObject* Window(Scene& scene, const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                   const char* sprite) {
  GameObject* g = Centered(scene, name, parent, position, size);
  Panel(g, sprite);
  return g;
}

Text* WindowTitle(Scene& scene, Transform* window, const Message& text, float size, Color color,
                  float sideInset, float height, float top, const char* name) {
  // The anchors span the window's width, so the size's x is a difference: a 900 wide window with
  // sideInset 60 gives an 840 wide title, 30 in from each side. The pivot at the top edge makes
  // `top` the gap above the title.
  GameObject* g = Element(scene, name, window, {0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-sideInset, height});
  Text* t = Label(scene, &g->transform, text, size);
  t->color = color;
  return t;
}

Button* CloseCross(Scene& scene, Transform* window, Vector2 inset, float size, float crossSize, float crossLift,
                   const char* name) {
  // The pivot is the button's middle, so an inset smaller than half the size lets it overhang the
  // corner: inset 60 with size 144 reaches 72 - 60 = 12 units past both edges.
  GameObject* g = Element(scene, name, window, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-inset.x, -inset.y}, {size, size});
  Panel(g, "button_red");
  GameObject* cross = Centered(scene, "Cross", &g->transform, {0, crossLift}, {crossSize, crossSize});
  Icon(cross, "icon_close");
  g->AddComponent<BackKey>();
  return g->AddComponent<Button>();
}

void ClearOfIcons(Text* label, float side) {
  if (!label) return;
  // The label's own inset stays on the other axis.
  RectTransform* rt = label->rectTransform();
  // Counts on the label being stretched across its button, as Label leaves it. A side of 90 on a
  // 400 wide button leaves 400 - 180 = 220 for the text.
  rt->sizeDelta = {-2.f * side, rt->sizeDelta.y};
  label->wrap = false;
  label->bestFit = true;
  // The floor follows the current font size, so set that first: 56 may shrink to 33.6.
  label->minSize = label->fontSize * 0.6f;
}

Text* LabelOf(Button* button) {
  // A null button gives a null label, which ClearOfIcons accepts, so the two calls can be chained.
  return button ? button->gameObject()->GetComponentInChildren<Text>(true) : nullptr;
}

Button* BackButton(Scene& scene, const char* name, Transform* window, Vector2 position, Vector2 size,
                   const char* sprite, const Message& text, float textSize) {
  Button* b = LabelButton(scene, name, window, position, size, sprite, text, textSize);
  b->gameObject()->AddComponent<BackKey>();
  return b;
}

}  // namespace game::ui
