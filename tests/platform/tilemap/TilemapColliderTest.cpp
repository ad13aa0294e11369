/*
 * Drops balls onto tile maps in a running engine and checks that a map's collision boxes follow
 * its tiles. The fixture builds a grid with a map, collider and hit recorder beneath it; tests
 * then edit cells, advance frames and read rest heights, box counts or recorded contacts. MakeMap
 * has to run before the map pointers are used, as they start out null.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"
#include "platform/tilemap/Grid.h"
#include "platform/tilemap/Tilemap.h"
#include "platform/tilemap/TilemapCollider2D.h"

using namespace platform;

namespace {

struct Hit {
  std::string other;
  std::string otherTag;
  Vector2 point, normal;
};

// Sits on both the ball and the map, so one contact can be read from either side. Names, tags and
// vectors are copied, leaving nothing that depends on the collision object later.
class HitRecorder : public Component {
 public:
  std::vector<Hit> hits;
  void OnCollisionEnter2D(const Collision2D& c) override {
    hits.push_back({c.gameObject->name, c.gameObject->tag, c.GetContact(0).point, c.GetContact(0).normal});
  }
};

class TilemapColliderTest : public ::testing::Test {
 protected:
  Engine engine;
  Scene scene{"t", 0};
  // Has to be declared before the two tiles, whose initialisers create them in this set; members
  // are initialised in declaration order.
  TileSet set;
  TileBase* solid = set.Create<TileBase>(0, "Solid");
  TileBase* ghost = Ghost();

  GameObject* gridObject = nullptr;
  Tilemap* map = nullptr;
  TilemapCollider2D* collider = nullptr;
  HitRecorder* mapHits = nullptr;

  void MakeMap(Vector3 gridAt = {}) {
    SceneBuild build(scene);
    gridObject = scene.CreateGameObject("Grid");
    gridObject->transform.localPosition = gridAt;
    gridObject->AddComponent<Grid>();
    GameObject* o = scene.CreateGameObject("Mine", &gridObject->transform);
    o->tag = "Wall";
    map = o->AddComponent<Tilemap>();
    collider = o->AddComponent<TilemapCollider2D>();
    mapHits = o->AddComponent<HitRecorder>();
  }

  struct Ball {
    GameObject* object;
    Rigidbody2D* body;
    HitRecorder* hits;
    Vector2 position() const { return body->position(); }
  };
  Ball DropBall(Vector2 at) {
    SceneBuild build(scene);
    GameObject* o = scene.CreateGameObject("Ball");
    o->tag = "Shovel_5";
    o->transform.localPosition = at;
    auto* circle = o->AddComponent<CircleCollider2D>();
    // The radius fixes the rest heights below: on a cell whose top is at y = 1 the centre settles
    // at 1.25.
    circle->SetRadius(0.25f);
    auto* body = o->AddComponent<Rigidbody2D>();
    return {o, body, o->AddComponent<HitRecorder>()};
  }

  void Run(float seconds) {
    // Adding a half rounds to the nearest frame, so a product just under a whole number, such as
    // 89.9999 for 1.5 s, still gives 90 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i) engine.Frame(1.f / 60.f);
  }

 private:
  TileBase* Ghost() {
    TileBase* t = set.Create<TileBase>(1, "Ghost");
    t->colliderType = TileColliderType::None;
    return t;
  }
};

}  // namespace

TEST_F(TilemapColliderTest, RemovingTheTileUnderARestingBallLetsItFallThrough) {
  MakeMap();
  map->SetTile({0, 0, 0}, solid);
  for (int x = -2; x <= 2; ++x) map->SetTile({x, -4, 0}, solid);
  Ball ball = DropBall({0.5f, 3.f});
  Run(2.f);
  EXPECT_NEAR(ball.position().y, 1.25f, 0.05f);
  EXPECT_NEAR(ball.position().x, 0.5f, 0.05f);

  // The ball is at rest by now, so losing the box has to set it moving again. The lower row has
  // its top at -3, which puts the centre at -2.75.
  map->SetTile({0, 0, 0}, nullptr);
  Run(2.f);
  EXPECT_NEAR(ball.position().y, -2.75f, 0.05f);
  EXPECT_EQ(collider->boxCount(), 5);
}

TEST_F(TilemapColliderTest, ContactsArriveAsCollisionsWithTheMapObject) {
  MakeMap({10.f, 5.f, 0.f});
  map->SetTile({0, 0, 0}, solid);
  Ball ball = DropBall({10.5f, 7.f});
  Run(1.5f);
  EXPECT_NEAR(ball.position().y, 6.25f, 0.05f);  // the grid's offset moves the boxes along
  // Two entries here would mean that a lasting contact was reported as a new one.
  ASSERT_EQ(ball.hits->hits.size(), 1u);
  const Hit& h = ball.hits->hits[0];
  EXPECT_EQ(h.other, "Mine");
  EXPECT_EQ(h.otherTag, "Wall");
  EXPECT_NEAR(h.point.y, 6.f, 0.05f);
  EXPECT_NEAR(h.normal.x, 0.f, 1e-3f);
  EXPECT_NEAR(h.normal.y, 1.f, 1e-3f);  // from the map toward the ball
  ASSERT_EQ(mapHits->hits.size(), 1u);
  EXPECT_EQ(mapHits->hits[0].otherTag, "Shovel_5");
  EXPECT_NEAR(mapHits->hits[0].normal.y, -1.f, 1e-3f);
}

TEST_F(TilemapColliderTest, OnlyTilesWithAGridColliderGetBoxes) {
  MakeMap();
  map->SetTiles({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {solid, ghost, solid});
  EXPECT_EQ(collider->boxCount(), 2);
  EXPECT_FALSE(collider->HasBox({1, 0, 0}));

  Ball ball = DropBall({1.5f, 3.f});
  Run(2.f);
  // At x = 1.5 the ball spans 1.25 to 1.75 and fits between the boxes on either side of the ghost
  // cell.
  EXPECT_LT(ball.position().y, -1.f);  // through the ghost tile

  map->SetTile({0, 0, 0}, ghost);  // a swap to a tile without a collider drops the box
  map->SetTile({1, 0, 0}, solid);
  EXPECT_FALSE(collider->HasBox({0, 0, 0}));
  EXPECT_TRUE(collider->HasBox({1, 0, 0}));
  map->ClearAllTiles();
  EXPECT_EQ(collider->boxCount(), 0);
}

TEST_F(TilemapColliderTest, ChangesWhileDisabledAreTakenUpWhenEnabledAgain) {
  MakeMap();
  map->SetTile({0, 0, 0}, solid);
  collider->SetEnabled(false);
  EXPECT_EQ(collider->boxCount(), 0);
  // One removal and one addition, so both a stale box and a missing one would show after enabling.
  map->SetTile({0, 0, 0}, nullptr);
  map->SetTile({3, 0, 0}, solid);
  collider->SetEnabled(true);
  EXPECT_FALSE(collider->HasBox({0, 0, 0}));
  EXPECT_TRUE(collider->HasBox({3, 0, 0}));

  Ball ball = DropBall({3.5f, 3.f});
  Run(2.f);
  EXPECT_NEAR(ball.position().y, 1.25f, 0.05f);
}
