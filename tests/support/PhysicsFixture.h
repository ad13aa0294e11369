#pragma once
// Physics scenes for tests: balls, boxes and floors built in one call, a component that records
// every contact it is told about, and stepping by whole physics steps.

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/Physics2D.h"
#include "support/SceneFixture.h"

namespace testsupport {

/// Records the contact and trigger events its object receives; optional hooks run inside them.
struct ContactProbe : platform::Component {
  struct Hit {
    platform::Collision2D collision;
    std::string otherName;
    long long step;  // fixed step during which it was delivered
  };
  std::vector<Hit> enters, exits;
  std::vector<std::string> triggerEnters, triggerExits;  // names of the other colliders' objects
  /// Enter and exit in delivery order: "+name" / "-name" (collisions), "T+name" / "T-name" (triggers).
  std::vector<std::string> log;
  std::function<void(const platform::Collision2D&)> onEnter;
  std::function<void(platform::Collider2D*)> onTriggerEnter;

  void OnCollisionEnter2D(const platform::Collision2D& c) override;
  void OnCollisionExit2D(const platform::Collision2D& c) override;
  void OnTriggerEnter2D(platform::Collider2D* other) override;
  void OnTriggerExit2D(platform::Collider2D* other) override;
};

class PhysicsFixture : public SceneFixture {
 public:
  platform::PhysicsWorld& physics() { return engine.physics; }

  /// A dynamic ball with a circle collider and a ContactProbe.
  platform::GameObject* MakeBall(platform::Vector2 position, float radius = 0.3f, float bounciness = 0.5f,
                                 const std::string& name = "Ball");
  /// A static box collider (no rigidbody) with a ContactProbe.
  platform::GameObject* MakeBox(platform::Vector2 center, platform::Vector2 size,
                                const std::string& name = "Box", bool trigger = false);
  /// One object with a static rigidbody and `count` unit box colliders side by side, the first
  /// centred at `firstCenter`; a ContactProbe on it.
  platform::GameObject* MakeFloorRow(platform::Vector2 firstCenter, int count,
                                     const std::string& name = "Floor");

  /// Runs frames of exactly one physics step each.
  void StepPhysics(int steps = 1);
  /// Fixed steps run so far.
  long long physicsSteps() const { return steps_; }

  static ContactProbe* Probe(platform::GameObject* g) { return g->GetComponent<ContactProbe>(); }
  static platform::Rigidbody2D* Body(platform::GameObject* g) {
    return g->GetComponent<platform::Rigidbody2D>();
  }

 private:
  long long steps_ = 0;
};

}  // namespace testsupport
