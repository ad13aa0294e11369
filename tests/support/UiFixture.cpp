/*
 * Replays pointer input against an engine and builds the small scene it acts on. Press, move and
 * release each queue one event and then run one frame, so scripted events never share a frame. The
 * fixture loads a scene, attaches the event system, then adds the canvas that parents new elements
 * by default.
 */
#include "support/UiFixture.h"

#include "platform/core/Screen.h"

namespace platform {

void PointerScript::Press(Vector2 screen) {
  position_ = screen;
  engine_.input.QueuePointer(PointerAction::Down, screen);
  engine_.Frame(frameSeconds_);
}

void PointerScript::MoveTo(Vector2 screen) {
  position_ = screen;
  engine_.input.QueuePointer(PointerAction::Move, screen);
  engine_.Frame(frameSeconds_);
}

void PointerScript::Release(Vector2 screen) {
  position_ = screen;
  engine_.input.QueuePointer(PointerAction::Up, screen);
  engine_.Frame(frameSeconds_);
}

void PointerScript::Tap(Vector2 screen) {
  Press(screen);
  Release(screen);
}

void PointerScript::Drag(Vector2 from, Vector2 to, int steps) {
  Press(from);
  // With zero steps the loop would not run, and the pointer would go from press to release without
  // a move.
  if (steps < 1) steps = 1;
  // The cast keeps the fraction from truncating to 0. From x = 0 to 60 in 6 steps, the moves land
  // on 10, 20 and so on up to 60, and the whole drag takes 8 frames.
  for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
  Release(to);
}

void PointerScript::Frames(int count) {
  for (int i = 0; i < count; ++i) engine_.Frame(frameSeconds_);
}

std::string PointerRecorder::Names() const {
  std::string out;
  for (const Call& c : calls) {
    if (!out.empty()) out += ' ';
    out += c.name;
  }
  return out;
}

int PointerRecorder::Count(const std::string& name) const {
  int n = 0;
  for (const Call& c : calls) n += c.name == name;
  return n;
}

UiFixture::UiFixture(int screenWidth, int screenHeight) {
  Screen::SetSize(screenWidth, screenHeight);
  // LoadScene(0) below needs this registration; the empty builder adds no objects of its own.
  engine.scenes.Register(0, "ui-test", [](Scene&) {});
  scene = engine.scenes.LoadScene(0);
  events = std::make_unique<EventSystem>(engine);
  GameObject* root = scene->CreateGameObject("Canvas");
  canvas = root->AddComponent<Canvas>();
  canvas->UpdateLayout();
}

UiFixture::~UiFixture() {
  events.reset();
}

GameObject* UiFixture::AddElement(const std::string& name, Vector2 position, Vector2 size,
                                  Transform* parent) {
  GameObject* g = scene->CreateGameObject(name, parent ? parent : &canvas->gameObject()->transform);
  auto* rt = g->AddComponent<RectTransform>();
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(position);
  return g;
}

Image* UiFixture::AddImage(const std::string& name, Vector2 position, Vector2 size, Transform* parent) {
  return AddElement(name, position, size, parent)->AddComponent<Image>();
}

Button* UiFixture::AddButton(const std::string& name, Vector2 position, Vector2 size, int* clicks,
                             Transform* parent) {
  Image* image = AddImage(name, position, size, parent);
  auto* button = image->gameObject()->AddComponent<Button>();
  // The listener keeps the raw pointer, so the counter must outlive any click on this button.
  if (clicks) button->onClick.Add([clicks] { ++*clicks; });
  return button;
}

Vector2 UiFixture::ScreenCenter(GameObject* element) {
  // Layout runs first so that sizes and positions set since the last pass count in the result.
  Canvas::UpdateCanvases({scene});
  return element->GetComponent<RectTransform>()->ScreenCenter();
}

Canvas* UiFixture::AddCanvas(const std::string& name, int sortingOrder) {
  GameObject* root = scene->CreateGameObject(name);
  auto* c = root->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  c->UpdateLayout();
  return c;
}

}  // namespace platform
