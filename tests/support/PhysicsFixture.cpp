/*
 * Builds ready-made physics objects for tests and records the contacts they receive. Each builder
 * holds a SceneBuild while it adds components, so they wake only after their fields are set, and
 * each adds a ContactProbe last. StepPhysics then drives the engine, which calls the probe, whose
 * lists the test reads.
 */
#include "support/PhysicsFixture.h"

#include <cmath>

#include "platform/Engine.h"

namespace testsupport {

using namespace platform;

namespace {

// Rounds because the division may land just off a whole number: 2.9999 must count as step 3, while
// a cut would give 2.
long long CurrentStep() {
  const Time& t = Engine::Get().time;
  return std::llround(t.fixedTime / t.fixedDeltaTime);
}

std::string NameOf(const Collider2D* c) {
  return c && c->gameObject() ? c->gameObject()->name : "?";
}

}  // namespace

void ContactProbe::OnCollisionEnter2D(const Collision2D& c) {
  enters.push_back({c, NameOf(c.collider), CurrentStep()});
  log.push_back("+" + NameOf(c.collider));
  // The hook runs after the recording, so it already finds this contact in enters and log.
  if (onEnter) onEnter(c);
}

void ContactProbe::OnCollisionExit2D(const Collision2D& c) {
  exits.push_back({c, NameOf(c.collider), CurrentStep()});
  log.push_back("-" + NameOf(c.collider));
}

void ContactProbe::OnTriggerEnter2D(Collider2D* other) {
  triggerEnters.push_back(NameOf(other));
  log.push_back("T+" + NameOf(other));
  if (onTriggerEnter) onTriggerEnter(other);
}

void ContactProbe::OnTriggerExit2D(Collider2D* other) {
  triggerExits.push_back(NameOf(other));
  log.push_back("T-" + NameOf(other));
}

GameObject* PhysicsFixture::MakeBall(Vector2 position, float radius, float bounciness,
                                     const std::string& name) {
  SceneBuild build(*scene);
  GameObject* g = Create(name);
  g->transform.SetPosition(position);
  g->AddComponent<Rigidbody2D>();
  auto* circle = g->AddComponent<CircleCollider2D>();
  circle->SetRadius(radius);
  circle->SetSharedMaterial(PhysicsMaterial2D{0.4f, bounciness});
  g->AddComponent<ContactProbe>();
  return g;
}

GameObject* PhysicsFixture::MakeBox(Vector2 center, Vector2 size, const std::string& name, bool trigger) {
  SceneBuild build(*scene);
  GameObject* g = Create(name);
  g->transform.SetPosition(center);
  auto* box = g->AddComponent<BoxCollider2D>();
  box->SetSize(size);
  box->SetIsTrigger(trigger);
  g->AddComponent<ContactProbe>();
  return g;
}

GameObject* PhysicsFixture::MakeFloorRow(Vector2 firstCenter, int count, const std::string& name) {
  SceneBuild build(*scene);
  GameObject* g = Create(name);
  g->transform.SetPosition(firstCenter);
  g->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
  // Box i sits i units to the right of the object, so a row of 3 starting at x = 2 has centres at
  // 2, 3 and 4.
  for (int i = 0; i < count; ++i) g->AddComponent<BoxCollider2D>()->SetOffset({static_cast<float>(i), 0.f});
  g->AddComponent<ContactProbe>();
  return g;
}

void PhysicsFixture::StepPhysics(int steps) {
  for (int i = 0; i < steps; ++i) {
    float dt = engine.time.fixedDeltaTime;
    engine.Frame(dt);
    clock.Advance(dt);
    // Adds what the engine reports instead of assuming one step per frame.
    steps_ += engine.lastFixedSteps();
  }
}

}  // namespace testsupport
