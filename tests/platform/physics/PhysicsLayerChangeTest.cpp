#include <gtest/gtest.h>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/SceneFixture.h"

using namespace platform;

// A pooled body is hidden, re-layered, shown and re-layered again within one frame (no physics
// step in between): its collision filter must follow the layer it ends with.
TEST(PhysicsLayerChangeTest, ABodyShownAndReLayeredInOneFrameCollidesAsItsFinalLayer) {
  testsupport::SceneFixture f;
  PhysicsWorld& physics = f.engine.physics;
  const int ghost = physics.AddLayer("Ghost");
  physics.IgnoreLayerCollision(ghost, 0, true);

  GameObject* floor = f.Create("Floor");
  floor->AddComponent<BoxCollider2D>()->SetSize({10, 1});

  GameObject* ball = f.Create("Ball");
  ball->transform.localPosition = {0, 3, 0};
  ball->AddComponent<Rigidbody2D>();
  ball->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
  f.StepSeconds(0.2);

  // Release to the pool: the "ghost" layer, hidden. Take it back at once as a solid body.
  ball->layer = ghost;
  ball->SetActive(false);
  ball->transform.localPosition = {0, 3, 0};
  ball->SetActive(true);
  ball->layer = 0;
  f.StepSeconds(2.0);
  EXPECT_GT(ball->transform.position().y, 0.f) << "the ball fell through the floor with the ghost layer's filter";
}
