/*
 * Makes the recipes that turn an empty game object into a pick or an explosion. MakePickTemplate
 * settles everything that depends on the item id once (tuning row, sprite, explosion) and returns
 * a function holding copies of it. Running that function on a root adds the body and collider, the
 * drawn child, the PickController and then the trail and fire children whose particle parts the
 * controller refers to. The sprite is held as a plain pointer, so it has to stay valid for as long
 * as the template is used.
 */
#include "picks/PickTemplates.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/ItemIds.h"
#include "base/Tags.h"
#include "economy/EconomyLayout.h"
#include "picks/PickController.h"
#include "picks/PicksLayout.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleTrail.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

using platform::Color;
using platform::GameObject;

namespace {

using items::kDynamite;
using items::kFireBall;

/// How a pick of each item feels: bounce, friction, mass, first spin damping; and its trail.
struct PickTuning {
  float bounciness;
  float friction;
  float mass;
  float angularDrag;
  // Only red, green and blue count; AddTrail sets its own alpha of 0.8.
  Color trail;
};

// Higher shovels bounce a little livelier and leave the colour of their head behind them.
constexpr std::array<PickTuning, kPickTemplateCount> kTuning = {{
    {0.30f, 0.40f, 1.f, 0.05f, Color::Hex(0xd9b38cff)},  // wood
    {0.30f, 0.40f, 1.f, 0.05f, Color::Hex(0xc8c8c8ff)},  // stone
    {0.32f, 0.40f, 1.f, 0.05f, Color::Hex(0xe6dcc8ff)},  // iron
    {0.32f, 0.38f, 1.f, 0.05f, Color::Hex(0xffd54aff)},  // gold
    {0.34f, 0.38f, 1.f, 0.05f, Color::Hex(0x7fe8ffff)},  // diamond
    {0.34f, 0.36f, 1.f, 0.05f, Color::Hex(0xff6b6bff)},
    {0.36f, 0.36f, 1.f, 0.05f, Color::Hex(0x7dff7aff)},
    {0.36f, 0.35f, 1.f, 0.05f, Color::Hex(0x6fa8ffff)},
    {0.38f, 0.35f, 1.f, 0.05f, Color::Hex(0xff8ce0ff)},
    {0.38f, 0.34f, 1.f, 0.05f, Color::Hex(0xffa64dff)},
    {0.40f, 0.34f, 1.f, 0.05f, Color::Hex(0xb48cffff)},
    {0.40f, 0.33f, 1.f, 0.05f, Color::Hex(0xff5a5aff)},
    {0.42f, 0.33f, 1.f, 0.05f, Color::Hex(0x5affa0ff)},
    {0.42f, 0.32f, 1.f, 0.05f, Color::Hex(0x5ac8ffff)},
    {0.44f, 0.32f, 1.f, 0.05f, Color::Hex(0xfff05aff)},
    {0.46f, 0.30f, 1.f, 0.05f, Color::Hex(0xd25affff)},
    {0.48f, 0.30f, 1.f, 0.05f, Color::Hex(0xffffffff)},   // prism
    {0.20f, 0.50f, 1.2f, 0.05f, Color::Hex(0xff8c3cff)},  // dynamite
    {0.60f, 0.20f, 1.f, 0.05f, Color::Hex(0xff7a1eff)},   // fire ball
}};

// Rows are found by position, so the table must stay in item id order. An id outside is clamped:
// -1 reads the wood row, 40 the fire ball row. If kPickTemplateCount grows without a new row, the
// last entry is zero-filled and its pick gets a mass of 0.
const PickTuning& TuningOf(int itemId) {
  return kTuning[static_cast<size_t>(std::clamp(itemId, 0, kPickTemplateCount - 1))];
}

// Asked each time a template runs, not when it is made. A negative answer from AddLayer falls back
// to layer 0.
int PickLayer() {
  const int layer = platform::Engine::Get().physics.AddLayer(layout::kPickLayer);
  return layer >= 0 ? layer : 0;
}

// Uses the parent's own scene, so a template works in whichever scene its root was created.
GameObject* Child(GameObject& parent, const char* name) {
  return parent.scene()->CreateGameObject(name, &parent.transform);
}

platform::ParticleTrail* AddTrail(GameObject& root, Color colour) {
  GameObject* g = Child(root, "Trail");
  auto* ps = g->AddComponent<platform::ParticleSystem>();
  // The system emits nothing over time; the ParticleTrail below places the particles by distance,
  // one step per 0.12.
  ps->rateOverTime = 0.f;
  ps->loop = true;
  ps->playOnAwake = true;
  ps->startLifetime = {0.25f, 0.4f};
  ps->startSpeed = 0.f;
  ps->startSize = {0.18f, 0.28f};
  ps->startColor = Color(colour.r, colour.g, colour.b, 0.8f);
  ps->sizeOverLifetime.keys = {{0.f, 1.f}, {1.f, 0.1f}};
  ps->colorOverLifetime.keys = {{0.f, Color::White()}, {1.f, Color(1.f, 1.f, 1.f, 0.f)}};
  // World space leaves the particles where they were dropped; in local space they would travel
  // along with the pick and draw no trail.
  ps->simulationSpace = platform::ParticleSimulationSpace::World;
  ps->maxParticles = 80;
  ps->sprite = "particle_glow";
  ps->sortingOrder = 9;
  auto* trail = g->AddComponent<platform::ParticleTrail>();
  trail->emitting = false;
  trail->spacing = 0.12f;
  return trail;
}

void AddFire(GameObject& root, PickController& pick) {
  GameObject* g = Child(root, "Fire");
  auto* ps = g->AddComponent<platform::ParticleSystem>();
  ps->loop = true;
  // Waits to be played through psEffectStartSpeed, unlike the trail, whose system runs from the
  // start and is held back by its emitting flag.
  ps->playOnAwake = false;
  ps->rateOverTime = 40.f;
  ps->startLifetime = {0.25f, 0.45f};
  ps->startSpeed = {0.3f, 1.f};
  ps->startSize = {0.15f, 0.35f};
  ps->startColor = {Color::Hex(0xffe066ff), Color::Hex(0xff7a1eff)};
  ps->colorOverLifetime.keys = {
      {0.f, Color::White()}, {0.6f, Color(1.f, 0.55f, 0.2f, 0.8f)}, {1.f, Color(0.4f, 0.1f, 0.05f, 0.f)}};
  ps->sizeOverLifetime.keys = {{0.f, 1.f}, {1.f, 0.2f}};
  // Negative, so the flames rise instead of falling.
  ps->gravityModifier = -0.15f;
  ps->shape.type = platform::ParticleShapeType::Circle;
  ps->shape.radius = 0.2f;
  ps->simulationSpace = platform::ParticleSimulationSpace::World;
  ps->maxParticles = 60;
  ps->sprite = "particle_fire";
  ps->sortingOrder = 11;
  pick.psEffectStartSpeed = ps;
}

}  // namespace

// Shovels last longer by level: level 0 gives 10, level 1 gives 11.75 rounded to 12, level 2 gives
// 13.5 rounded to 14, level 16 gives 38. Dynamite and fire ball are answered first, so the clamp
// only has shovel levels left and turns a negative id into level 0.
float PickHealth(int itemId) {
  if (itemId == kDynamite) return 1.f;
  if (itemId == kFireBall) return layout::kFireBallHealth;
  const int level = std::clamp(itemId, 0, kDynamite - 1);
  return std::round(layout::kPickHealthBase + layout::kPickHealthPerLevel * static_cast<float>(level));
}

platform::Template MakeExplosionTemplate() {
  return [](GameObject& root) {
    root.name = "Explosion";
    auto* ps = root.AddComponent<platform::ParticleSystem>();
    // Must not loop: a looping system never finishes, and the stop action below would not come.
    ps->loop = false;
    ps->playOnAwake = true;
    ps->duration = 0.6f;
    // With no steady rate, the single burst at time 0 supplies the particles.
    ps->rateOverTime = 0.f;
    ps->bursts = {{0.f, 36, 44, 1, 0.1f, 1.f}};
    ps->startLifetime = {0.35f, 0.7f};
    ps->startSpeed = {2.f, 6.f};
    ps->startSize = {0.25f, 0.6f};
    ps->startColor = {Color::Hex(0xfff3a0ff), Color::Hex(0xff8a2aff)};
    ps->colorOverLifetime.keys = {
        {0.f, Color::White()}, {0.5f, Color(1.f, 0.5f, 0.15f, 0.9f)}, {1.f, Color(0.25f, 0.22f, 0.22f, 0.f)}};
    ps->sizeOverLifetime.keys = {{0.f, 1.f}, {1.f, 0.3f}};
    ps->shape.type = platform::ParticleShapeType::Circle;
    ps->shape.radius = 0.3f;
    ps->gravityModifier = 0.2f;
    ps->simulationSpace = platform::ParticleSimulationSpace::World;
    ps->sprite = "particle_fire";
    ps->sortingOrder = 12;
    // Nothing else removes the explosion: it goes when its last particle has died.
    ps->stopAction = platform::ParticleStopAction::Destroy;
  };
}

platform::Template MakePickTemplate(int itemId, const platform::SpriteAtlas* atlas) {
  // Clamped before anything else, so name, tag, sprite, type and health all agree on one id.
  const int id = std::clamp(itemId, 0, kPickTemplateCount - 1);
  const PickTuning tuning = TuningOf(id);
  const platform::Sprite* sprite = atlas ? atlas->Get(fmt::format("pick_{}", id)) : nullptr;
  platform::Template explosion = MakeExplosionTemplate();
  // Captured by value because the function outlives this call; the atlas itself is not kept, only
  // the sprite found in it.
  return [id, tuning, sprite, explosion](GameObject& root) {
    root.name = fmt::format("Pick_{}", id);
    root.tag = std::string(Tags::ShovelForItem(id));
    root.layer = PickLayer();

    auto* body = root.AddComponent<platform::Rigidbody2D>();
    body->SetMass(tuning.mass);
    body->SetAngularDrag(tuning.angularDrag);
    auto* shape = root.AddComponent<platform::CircleCollider2D>();
    shape->SetRadius(layout::kPickRadius);
    // The material takes friction first, while PickTuning lists bounciness first.
    shape->SetSharedMaterial(platform::PhysicsMaterial2D{tuning.friction, tuning.bounciness});

    // Drawn on a child, so its scale leaves the collider radius on the root alone.
    GameObject* visual = Child(root, "Visual");
    visual->transform.localScale = {layout::kPickSpriteScale, layout::kPickSpriteScale, 1.f};
    auto* sr = visual->AddComponent<platform::SpriteRenderer>();
    sr->sprite = sprite;
    // Between the trail at 9 and the fire at 11; the explosion covers them all at 12.
    sr->sortingOrder = 10;

    auto* pick = root.AddComponent<PickController>();
    pick->typePick = id == kDynamite   ? PickController::TypePick::Dynamite
                     : id == kFireBall ? PickController::TypePick::Ball
                                       : PickController::TypePick::None;
    pick->health = PickHealth(id);
    pick->idleLimit = layout::kPickIdleSeconds;
    pick->lifeLimit = layout::kPickLifeSeconds;
    pick->psExplosiveDynamite = explosion;
    pick->psSpeed = AddTrail(root, tuning.trail);
    AddFire(root, *pick);
  };
}

std::vector<platform::Template> MakePickTemplates(const platform::SpriteAtlas* atlas) {
  std::vector<platform::Template> out;
  out.reserve(kPickTemplateCount);
  // Pushed in rising order from 0, which is what makes the position in the list equal the item id.
  for (int id = 0; id < kPickTemplateCount; ++id) out.push_back(MakePickTemplate(id, atlas));
  return out;
}

}  // namespace game
