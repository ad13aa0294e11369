/*
 * Builds five case boxes for each world and two announcement panels, and hands them to one
 * CasesManager. Boxes and panels start inactive; the manager switches on the boxes that are due
 * and shows a panel after one is opened. A case's position in its table is its number, which
 * decides both the zone where it becomes due and the stored flag that marks it opened, so
 * reordering a table changes game behaviour.
 */
#include "rewards/CasesBuilder.h"

#include "base/StoredKeys.h"
#include "base/UiKit.h"
#include "mine/LockedDim.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Assets.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rewards/CasesManager.h"

namespace game {

using namespace platform;

namespace {

/// One case: its cell in the mine (found once the tile over it is dug away) and what it holds.
struct CaseSpec {
  // BuildBox adds half a cell to each coordinate to reach the centre, so {-2, 0} puts the box at
  // (-1.5, 0.5).
  Vector2 cell;
  // A non-zero amount makes this a money case: SetUseStatusCase then returns before it looks at
  // the item.
  int prizeMoney;
  int idItem;
};
// Cases 0 and 1 lie near the top, 2 and 3 on zone level 4's floor, 4 on zone level 8's.
constexpr CaseSpec kWorld1[] = {
    {{-2, 0}, 500, 0}, {{2, -1}, 0, 2}, {{-1, -4}, 2500, 0}, {{3, -5}, 4000, 0}, {{0, -9}, 0, 4}};
// Items sit at positions 1 and 4 in both tables because SetUseStatusCase handles items for those
// two numbers alone; an item at another position would not be given.
constexpr CaseSpec kWorld2[] = {
    {{2, 0}, 1500, 0}, {{-2, -1}, 0, 7}, {{1, -4}, 7500, 0}, {{-3, -5}, 12000, 0}, {{0, -9}, 0, 9}};
// BuildCases indexes both tables up to kCases with no other bounds check.
static_assert(std::size(kWorld1) == limits::kCases && std::size(kWorld2) == limits::kCases);

GameObject* BuildBox(Scene& scene, Transform* parent, int number, const CaseSpec& spec) {
  GameObject* box = scene.CreateGameObject("Case " + std::to_string(number), parent);
  box->transform.localPosition = {spec.cell.x + 0.5f, spec.cell.y + 0.5f, 0};
  GameObject* light = scene.CreateGameObject("Light", &box->transform);
  light->transform.localScale = {2.2f, 2.2f, 1};
  auto* glow = light->AddComponent<SpriteRenderer>();
  glow->sprite = Assets::Get().GetSprite("particle_glow");
  glow->color = Color(1.f, 0.9f, 0.4f, 0.7f);
  // One below the box's order of 4, so the larger glow shows as a halo around it.
  glow->sortingOrder = 3;
  auto* r = box->AddComponent<SpriteRenderer>();
  r->sprite = Assets::Get().GetSprite("case_box");
  r->sortingOrder = 4;
  auto* c = box->AddComponent<CircleCollider2D>();
  c->SetRadius(0.4f);
  // The pick's touch has to arrive as OnTriggerEnter2D, where the box opens.
  c->SetIsTrigger(true);
  auto* b = box->AddComponent<BoxWheelFortune>();
  b->numberBox = number;
  b->prizeMoney = spec.prizeMoney;
  b->idItem = spec.idItem;
  b->decorEffectRotate = light;
  // Under the locked zone it is darkened with the tiles, and its glow with it.
  auto* dim = box->AddComponent<LockedDim>();
  dim->renderers = {Ref<SpriteRenderer>(r), Ref<SpriteRenderer>(glow)};
  box->SetActive(false);
  return box;
}

/// A panel with a turning light behind a card, a title and a close button.
GameObject* BuildPanel(Scene& scene, Transform* canvas, const char* name, const Message& title,
                       GameObject*& card) {
  GameObject* panel = ui::Window(scene, name, canvas, {0, 200}, {760, 820});
  panel->AddComponent<PanelOpenCase>();
  ui::WindowTitle(scene, &panel->transform, title, 90, ui::kGold, 40, 120, 30);
  GameObject* light = ui::Centered(scene, "Light", &panel->transform, {0, 20}, {520, 520});
  ui::Icon(light, "particle_glow")->color = Color(1.f, 0.85f, 0.35f, 0.8f);
  card = ui::Centered(scene, "Card", &panel->transform, {0, 20}, {340, 340});
  ui::Panel(card, "panel_light");
  auto* p = panel->GetComponent<PanelOpenCase>();
  // The card also goes back to the caller through the reference parameter, so that each panel can
  // put its own content on it while PanelOpenCase animates it.
  p->card = card;
  p->decorEffectRotate = light;
  Button* close = ui::BackButton(scene, "Close", &panel->transform, {0, -300}, {380, 140}, "button_green",
                                 Message("Great!"), 64);
  Ref<PanelOpenCase> ref(p);
  // The panel also closes itself on a timer; OnClosePanel ignores the second of the two calls.
  close->onClick.Add([ref] {
    if (PanelOpenCase* q = ref.Get()) q->OnClosePanel();
  });
  // Each later activation runs OnEnable, which plays the opening and starts the close timer, so
  // the same panel can be shown again.
  panel->SetActive(false);
  return panel;
}

}  // namespace

CasesManager* BuildCases(Scene& scene, const Canvas& mainCanvas) {
  GameObject* root = scene.CreateGameObject("Cases");
  auto* cases = root->AddComponent<CasesManager>();
  GameObject* boxes = scene.CreateGameObject("Case Boxes", &root->transform);
  // Boxes are appended in number order, since CheckNewOpenCase uses the list index as the case
  // number.
  for (int i = 0; i < limits::kCases; ++i)
    cases->listCases.emplace_back(BuildBox(scene, &boxes->transform, i, kWorld1[i]));
  for (int i = 0; i < limits::kCases; ++i)
    cases->listCasesWorld2.emplace_back(BuildBox(scene, &boxes->transform, i, kWorld2[i]));

  GameObject* canvas = ui::OverlayCanvas(scene, "Cases Canvas", mainCanvas, CanvasOrder::CasesPanel);
  GameObject* card = nullptr;
  GameObject* pickPanel = BuildPanel(scene, &canvas->transform, "New Pick Panel", Message("New pick!"), card);
  // Both icons share one spot on the card; SetUseStatusCase shows one and hides the other before
  // the panel opens.
  GameObject* iron = ui::Centered(scene, "Iron Pick", &card->transform, {0, 0}, {260, 260});
  ui::Icon(iron, "pick_2");
  GameObject* diamond = ui::Centered(scene, "Diamond Pick", &card->transform, {0, 0}, {260, 260});
  ui::Icon(diamond, "pick_4");
  cases->panelNewPick = pickPanel;
  cases->iconPickIron = iron;
  cases->iconPickDiamond = diamond;
  // The second world has no icon objects of its own: these sprites replace the pictures on the two
  // above.
  cases->iconPick1World2 = Assets::Get().GetSprite("pick_7");
  cases->iconPick2World2 = Assets::Get().GetSprite("pick_9");

  GameObject* moneyCard = nullptr;
  GameObject* moneyPanel =
      BuildPanel(scene, &canvas->transform, "Case Money Panel", Message("Treasure!"), moneyCard);
  GameObject* coin = ui::Centered(scene, "Coins", &moneyCard->transform, {0, 50}, {180, 180});
  ui::Icon(coin, "Money200");
  GameObject* amount = ui::Element(scene, "Amount", &moneyCard->transform, {0, 0}, {1, 0}, {0.5f, 0}, {0, 20},
                                   {-20, 110});
  // Only a starting text; the real prize is written before the panel appears.
  cases->prizeMoneyText = ui::Label(scene, &amount->transform, "$0", 80);
  cases->panelCaseMoney = moneyPanel;
  return cases;
}

}  // namespace game
