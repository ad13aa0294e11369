/*
 * Takes bodies from one pool, dresses them as ore or money and returns them through DestroyOre. An
 * ore request goes from SpawnOre to MakeOre at once or waits in owed_ until DropOwedOre finds
 * room, with loose_ holding the ore that counts against the limit. Money is either a fresh body or
 * an ore body turned over in place, and countSellMoney follows the part that belongs to a sale.
 * Update drops owed ore first, then sweeps up sale money and bodies that left their areas. Awake
 * must run before any spawn, because the pool gives out nothing until it is opened.
 */
#include "economy/SpawnerOres.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/RunStats.h"
#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "economy/OreMoneyTable.h"
#include "feedback/AudioManager.h"
#include "hub/GameManager.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

namespace {

constexpr int kPoolCapacity = 100;
constexpr int kPoolMaxSize = 500;
constexpr std::string_view kPooledName = "Dirt_Ore";
constexpr std::size_t kNameRoom = 32;
/// Room for owed ore kept from the start: about 40 tiles' worth.
constexpr std::size_t kOwedRoom = 512;

platform::Random& Rng() {
  return platform::Engine::Get().random;
}

// The callers pass the field's present number as fallback, so an unknown layer name leaves that
// number in force and logs a warning.
int LayerOrDefault(std::string_view name, int fallback) {
  const int layer = platform::LayerMask::NameToLayer(name);
  if (layer >= 0) return layer;
  platform::LogWarning("SpawnerOres: no physics layer \"{}\"; using layer {}", name, fallback);
  return fallback;
}

}  // namespace

void SpawnerOres::Awake() {
  Instance = this;
  if (platform::KeyValueStore* store = platform::Engine::Get().store()) worldId = ReadInt(store, keys::World);
  countSellMoney = 0;
  owed_.reserve(kOwedRoom);
  tempPos = Vector3(0.f, 30.f, 0.f);
  layerMaskOre = LayerOrDefault(Tags::OreLayer, layerMaskOre);
  layerMaskMoney = LayerOrDefault(Tags::MoneyLayer, layerMaskMoney);
  layerMaskOrePhysics = LayerOrDefault(Tags::OrePhysicsLayer, layerMaskOrePhysics);

  _poolOres.Open(
      [this]() -> GameObject* {
        if (!templateOre) return nullptr;
        // Bodies are made as children of this object because the sweeps and the counts find them
        // by walking its children.
        GameObject* body =
            platform::InstantiateIn(*gameObject()->scene(), templateOre, Vector3(), 0.f, transform());
        body->name = kPooledName;
        // Room for the gates' markers ("Multiplier_<id>"), so passing a gate never grows the name.
        body->name.reserve(kNameRoom);
        return body;
      },
      [this](GameObject* body) {
        // Runs while the body is still shown, just before the pool hides it. Forgetting it frees
        // its place in the mine, and resetting the name removes a gate's marker that would
        // otherwise follow the body into its next use.
        ForgetLoose(body);
        body->name = kPooledName;
        body->layer = layerMaskOre;
        body->transform.SetPosition(tempPos);
      },
      kPoolCapacity, kPoolMaxSize);
}

void SpawnerOres::OnDestroy() {
  // The scene frees the bodies (children of this object) itself.
  _poolOres.Close();
  if (Instance == this) Instance = nullptr;
}

GameObject* SpawnerOres::TakeBody() {
  return _poolOres.Get();
}

void SpawnerOres::SpawnOre(Vector3 pos, float size, std::string_view tagName, int idOre, bool isGravity) {
  // Counted when given, not when dropped: DropOwedOre calls MakeOre directly, so owed ore is not
  // counted a second time.
  ++RunStats::Get().oresGiven;
  // Ore also queues when the mine has room but older ore is still owed; otherwise it would
  // overtake that ore. Bursts with isGravity skip the queue, as they never count as loose.
  if (!isGravity && (IsMineFull() || owedOreCount() > 0)) {
    // Behind the ore owed before it, so the oldest comes first.
    owed_.push_back({pos, size, idOre});
    return;
  }
  MakeOre(pos, size, tagName, idOre, isGravity);
}

void SpawnerOres::DropOwedOre() {
  // Room is checked again before each drop, because MakeOre adds to loose_. With maxLooseOre 20,
  // 19 loose and 5 owed, the first drop brings the mine to 20 and the loop stops with 4 still
  // owed, even though two drops a frame are allowed.
  for (int n = 0; n < owedDropsPerFrame && owedOreCount() > 0 && !IsMineFull(); ++n) {
    const OwedOre o = owed_[owedHead_++];
    // The queue keeps only the type number, so the tag is looked up again here; a number outside
    // the tag table becomes Dirt.
    const std::string_view tag = o.idOre >= 0 && o.idOre < static_cast<int>(Tags::OreTags.size())
                                     ? Tags::OreTags[static_cast<size_t>(o.idOre)]
                                     : Tags::Dirt;
    MakeOre(o.pos, o.size, tag, o.idOre, false);
  }
  // Entries already read stay in front of owedHead_ until the last one is read. The vector and the
  // head are reset together, since owedOreCount is their difference.
  if (owedHead_ > 0 && owedHead_ == owed_.size()) {
    owed_.clear();  // keeps its room
    owedHead_ = 0;
  }
}

void SpawnerOres::MakeOre(Vector3 pos, float size, std::string_view tagName, int idOre, bool isGravity) {
  GameObject* body = TakeBody();
  if (!body) return;
  body->tag = tagName;
  body->transform.SetPosition(pos);
  body->transform.localScale = Vector3(size, size, size);
  if (platform::SpriteRenderer* renderer = RendererOf(body)) {
    // Colour and sprite are set on each use, because the same body may have served as money last
    // time.
    renderer->color = platform::Color::White();
    renderer->sprite = GetOreSprite(idOre);
  }
  SetVisualScale(body, oreVisualScale);
  if (isGravity) {
    body->layer = layerMaskOrePhysics;
    const int x = Rng().Range(-3, 3);
    const int y = Rng().Range(5, 12);
    Push(body, Vector2(static_cast<float>(x), static_cast<float>(y)));
  } else {
    body->layer = layerMaskOre;
    const int x = Rng().Range(-1, 1);
    Push(body, Vector2(static_cast<float>(x), 3.f));
  }
  // Removing before adding keeps a body in loose_ at most once, placed as the newest, and keeps a
  // burst body out of it.
  ForgetLoose(body);
  if (!isGravity) loose_.push_back(body);
}

// Does nothing for a body that is not listed, so it can be called for money or burst ore as well.
// The order of the others is kept.
void SpawnerOres::ForgetLoose(GameObject* body) {
  auto it = std::find(loose_.begin(), loose_.end(), body);
  if (it != loose_.end()) loose_.erase(it);
}

void SpawnerOres::Update() {
  DropOwedOre();
  SweepLostSaleMoney();
  SweepEscaped();
}

void SpawnerOres::SweepLostSaleMoney() {
  // Only while a sale's money is out: the mini game drops its uncounted money elsewhere.
  if (countSellMoney <= 0 || moneyArea.width <= 0.f || moneyArea.height <= 0.f) return;
  // Gathered first and handled after the walk, so paying or releasing a body cannot disturb the
  // list of children being read.
  std::vector<GameObject*> lost;
  for (const platform::Transform* child : transform()->children()) {
    GameObject* body = child->gameObject;
    if (!body->activeSelf() || body->layer != layerMaskMoney) continue;
    const Vector3 at = child->position();
    if (!moneyArea.Contains(Vector2(at.x, at.y))) lost.push_back(body);
  }
  for (GameObject* body : lost) {
    // When payMoney accepts the body, its release and its count are left to that callback.
    // Otherwise the body is pooled first and the count corrected afterwards, so the recount no
    // longer sees it.
    if (!payMoney || !payMoney(body)) {
      DestroyOre(body);
      SubtractMoneySell();
    }
  }
}

void SpawnerOres::SweepEscaped() {
  if (playAreas.empty()) return;
  auto inside = [this](Vector2 p) {
    for (const platform::Rect& area : playAreas)
      if (area.Contains(p)) return true;
    return false;
  };
  // Every body is a child of this object; a few hundred position reads a frame, plain sums
  // while this object stands unturned and unscaled at the top of the scene (as it does).
  const platform::Transform* self = transform();
  // Adding the two positions gives the world position only without a parent, rotation or scale.
  // With this object at (1, 2), a child at local (3, 4) is at (4, 6); at scale 2 it would be at
  // (7, 10), so that case uses position().
  const bool plain = !self->parent() && self->localRotation == 0.f && self->localScale == Vector3(1.f, 1.f, 1.f);
  std::vector<GameObject*> escaped;
  for (const platform::Transform* child : self->children()) {
    GameObject* body = child->gameObject;
    if (!body->activeSelf()) continue;
    const Vector3 p = plain ? child->localPosition + self->localPosition : child->position();
    if (!inside(Vector2(p.x, p.y))) escaped.push_back(body);
  }
  // Checked again because handling an earlier body may already have hidden this one.
  for (GameObject* body : escaped)
    if (body->activeSelf()) ReturnEscaped(body);
}

void SpawnerOres::ReturnEscaped(GameObject* body) {
  ++escapedBodies;
  platform::LogInfo("SpawnerOres: {} '{}' left the play area at ({:.1f}, {:.1f}); back to the pool",
                    body->tag, body->name, body->transform.position().x, body->transform.position().y);
  // With no sale running, money that escapes is pooled without being paid.
  if (body->layer == layerMaskMoney && countSellMoney > 0) {
    // Money of a sale: the collector pays it, so the sale still ends.
    if (payMoney) payMoney(body);
    // A body hidden by now was taken by the collector, and nothing is left to do. One still shown
    // was not, so it is removed from the sale's count and pooled here.
    if (!body->activeSelf()) return;
    SubtractMoneySell();
  }
  DestroyOre(body);
}

void SpawnerOres::SpawnMoney(Vector3 pos, float size, Vector3 direction, std::string_view tagName) {
  (void)direction;
  // One more of the sale's money when this put out a shown money body: what counting the money
  // out before and after would say, without two walks over the whole pool.
  GameObject* body = SpawnMoneyMiniGame(pos, size, tagName);
  if (body && body->activeSelf() && body->layer == layerMaskMoney) ++countSellMoney;
}

void SpawnerOres::SubtractMoneySell() {
  // The count drops by at least one, never below 0, and never stays above the money bodies still
  // shown. From 5 with 2 shown it becomes 2; from 3 with 6 shown it becomes 2, so money outside
  // the sale cannot raise it.
  countSellMoney = std::max(0, std::min(countSellMoney - 1, CountMoneyOut()));
}

int SpawnerOres::CountMoneyOut() const {
  int count = 0;
  // The layer alone decides, so money put out by SpawnMoneyMiniGame is included although
  // countSellMoney leaves it out.
  for (const platform::Transform* child : transform()->children())
    if (child->gameObject->activeSelf() && child->gameObject->layer == layerMaskMoney) ++count;
  return count;
}

int SpawnerOres::CountOreInSellArea() const {
  if (saleOreArea.width <= 0.f || saleOreArea.height <= 0.f) return 0;
  int count = 0;
  for (const platform::Transform* child : transform()->children()) {
    const GameObject* g = child->gameObject;
    // Whatever is shown and not on the money layer counts as ore, whichever of the two ore layers
    // it is on.
    if (!g->activeSelf() || g->layer == layerMaskMoney) continue;
    const Vector3 at = g->transform.position();
    if (saleOreArea.Contains(Vector2(at.x, at.y))) ++count;
  }
  return count;
}

GameObject* SpawnerOres::SpawnMoneyMiniGame(Vector3 pos, float size, std::string_view tagName) {
  GameObject* body = TakeBody();
  if (!body) return nullptr;
  body->layer = layerMaskMoney;
  body->transform.SetPosition(pos);
  body->transform.localScale = Vector3(size, size, size);
  DressMoney(body, GetMoneyTagByOre(tagName));
  const int x = Rng().Range(-1, 1);
  Push(body, Vector2(2.f * static_cast<float>(x), -4.f));
  return body;
}

void SpawnerOres::TransformOreToMoney(GameObject* body, float size) {
  (void)size;
  if (!body) return;
  ForgetLoose(body);
  body->layer = layerMaskMoney;
  // The ore tag is read here, before DressMoney overwrites it with the money tag.
  DressMoney(body, GetMoneyTagByOre(body->tag));
  ++countSellMoney;
}

void SpawnerOres::MultiplerMoney(Vector3 pos, float size, std::string_view tempName,
                                 std::string_view tagMoney) {
  GameObject* body = TakeBody();
  if (!body) return;
  body->layer = layerMaskMoney;
  // The marker name stays on the body until its release sets the pooled name again.
  body->name = tempName;
  body->transform.SetPosition(pos);
  body->transform.localScale = Vector3(size, size, size);
  DressMoney(body, tagMoney);
  const int a = Rng().Range(-2, 2);
  const int b = Rng().Range(0, 4);
  // Both parts are multiples of 3: a = -1 and b = 2 push with (-3, 6).
  Push(body, Vector2(3.f * static_cast<float>(a), 3.f * static_cast<float>(b)));
  ++countSellMoney;
  const GameManager* hub = GameManager::Instance;
  if (hub && hub->isMoveDown && !hub->isPauseScene) {
    PlaySound(Sound::SaleMultiplier);
  }
}

std::string_view SpawnerOres::GetMoneyTagByOre(std::string_view tagOre) const {
  return MoneyTagForOre(tagOre, worldId);
}

const platform::Sprite* SpawnerOres::GetMoneySpriteByTag(std::string_view tagOre) const {
  return GetMoneySpriteByTagMoney(GetMoneyTagByOre(tagOre));
}

const platform::Sprite* SpawnerOres::GetMoneySpriteByTagMoney(std::string_view tagMoney) const {
  if (listMoneySprite.empty()) return nullptr;
  const size_t rank = static_cast<size_t>(MoneyRank(tagMoney));
  // A rank beyond the sprites supplied falls back to the first: with 5 sprites, rank 7 shows
  // sprite 0.
  return rank < listMoneySprite.size() ? listMoneySprite[rank] : listMoneySprite.front();
}

const platform::Sprite* SpawnerOres::GetOreSprite(int idOre) const {
  // Tested before the list, so Dirt in a later world does not depend on listOreSprite being
  // filled.
  if (worldId != 0 && idOre == 0) return world2DirtSprite;
  if (listOreSprite.empty()) return nullptr;
  if (idOre < 0 || static_cast<size_t>(idOre) >= listOreSprite.size()) return listOreSprite.front();
  return listOreSprite[static_cast<size_t>(idOre)];
}

void SpawnerOres::DestroyOre(GameObject* body) {
  _poolOres.Release(body);
}

std::string_view SpawnerOres::MoneyTagForOre(std::string_view tagOre, int world) {
  for (const OreMoney& row : kOreMoney) {
    if (row.ore == tagOre) return world == 0 ? row.firstWorld : row.laterWorlds;
  }
  return Tags::Money1;
}

int SpawnerOres::MoneyRank(std::string_view tagMoney) {
  for (size_t rank = 0; rank < Tags::MoneyTags.size(); ++rank) {
    if (Tags::MoneyTags[rank] == tagMoney) return static_cast<int>(rank);
  }
  return 0;
}

int SpawnerOres::MoneyValue(std::string_view tagMoney) {
  for (size_t rank = 0; rank < Tags::MoneyTags.size(); ++rank) {
    // Values are matched to tags by position, so kMoneyValues must keep the order of
    // Tags::MoneyTags.
    if (Tags::MoneyTags[rank] == tagMoney) return kMoneyValues[rank];
  }
  return 1;
}

platform::SpriteRenderer* SpawnerOres::RendererOf(GameObject* body) {
  if (!body) return nullptr;
  return body->GetComponentInChildren<platform::SpriteRenderer>(true);
}

// Sets only looks and tag; the layer and the sale count are left to the caller.
void SpawnerOres::DressMoney(GameObject* body, std::string_view tagMoney) {
  if (platform::SpriteRenderer* renderer = RendererOf(body)) {
    renderer->color = platform::Color::White();
    renderer->sprite = GetMoneySpriteByTagMoney(tagMoney);
  }
  body->tag = tagMoney;
  SetVisualScale(body, moneyVisualScale);
}

void SpawnerOres::Push(GameObject* body, Vector2 impulse) {
  if (platform::Rigidbody2D* rb = body->GetComponent<platform::Rigidbody2D>())
    rb->AddForce(impulse, platform::ForceMode2D::Impulse);
}

void SpawnerOres::SetVisualScale(GameObject* body, float scale) {
  platform::SpriteRenderer* renderer = RendererOf(body);
  // A renderer on the body itself is left alone, since scaling it would also scale the collider
  // and overwrite the size just set. On a child, a body scale of 0.5 and a visual scale of 1.2
  // draw the picture at 0.6.
  if (!renderer || renderer->gameObject() == body) return;
  renderer->transform()->localScale = Vector3(scale, scale, scale);
}

}  // namespace game
