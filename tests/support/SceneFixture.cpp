/*
 * Sets up an engine with a test store and clock, and drives it frame by frame. Press, MoveTo and
 * Release queue one event and step at once, so the frame that takes it has run when they return.
 */
#include "support/SceneFixture.h"

namespace testsupport {

using platform::PointerAction;

SceneFixture::SceneFixture(uint64_t seed) : engine(seed) {
  engine.SetStore(&store);
  engine.SetClock(&clock);
  engine.scenes.Register(0, "Test", [](platform::Scene&) {});
  scene = engine.scenes.LoadScene(0);
}

// The store is declared after the engine and so dies first; unloading here happens while both
// still exist.
SceneFixture::~SceneFixture() {
  // Components may still write to the store while they are destroyed.
  engine.scenes.UnloadAll();
}

platform::GameObject* SceneFixture::Create(const std::string& name, platform::Transform* parent) {
  return scene->CreateGameObject(name, parent);
}

void SceneFixture::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    engine.Frame(1.f / 60.f);
    clock.Advance(1.0 / 60.0);
  }
}

// Adding 0.5 rounds to the nearest frame: 0.03 s gives 1.8 + 0.5 = 2.3, so 2 frames.
void SceneFixture::StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

void SceneFixture::Press(platform::Vector2 screen) {
  engine.input.QueuePointer(PointerAction::Down, screen);
  Step();
}

void SceneFixture::MoveTo(platform::Vector2 screen) {
  engine.input.QueuePointer(PointerAction::Move, screen);
  Step();
}

void SceneFixture::Release(platform::Vector2 screen) {
  engine.input.QueuePointer(PointerAction::Up, screen);
  Step();
}

void SceneFixture::Tap(platform::Vector2 screen) {
  Press(screen);
  Release(screen);
}

void SceneFixture::Drag(platform::Vector2 from, platform::Vector2 to, int steps) {
  Press(from);
  // At i = steps the fraction is 1, so the last move lands on the end point before the release
  // there.
  for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
  Release(to);
}

}  // namespace testsupport
