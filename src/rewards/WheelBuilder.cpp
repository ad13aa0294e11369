#include "rewards/WheelBuilder.h"

#include <algorithm>
#include <cmath>

#include "base/Bursts.h"
#include "base/MoneyText.h"
#include "base/UiKit.h"
#include "feedback/AudioManager.h"
#include "feedback/KeepUpright.h"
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
#include "rewards/FortuneController.h"

namespace game {

using namespace platform;

namespace {

constexpr float kDialRadius = 380.f;
constexpr float kDialY = 120.f;
constexpr Color kInk = Color::Hex(0x1A1423FF);

/// Sector colours by prize index: gold for the jackpot, warm reds for the two special picks.
constexpr Color kSectorColors[FortuneController::kPrizeCount] = {
    Color::Hex(0xFFC93CFF), Color::Hex(0xF08A24FF), Color::Hex(0x3F8FD8FF), Color::Hex(0x5DBB3FFF),
    Color::Hex(0x9B5DE5FF), Color::Hex(0x5DBB3FFF), Color::Hex(0x3F8FD8FF), Color::Hex(0xE0523AFF),
};

Image* Disc(Scene& scene, const char* name, Transform* parent, float diameter, Color color) {
  GameObject* g = ui::Centered(scene, name, parent, {0, 0}, {diameter, diameter});
  auto* img = g->AddComponent<Image>();
  img->sprite = Assets::Get().GetSprite("builtin/disc");
  img->color = color;
  img->raycastTarget = false;
  return img;
}

/// Degrees clockwise from the top at which prize `i` sits on the dial: under the pointer when the
/// dial's rotation reads 45 × i.
float PrizeBearing(int i) { return 45.f * static_cast<float>(i); }

/// One eighth of the disc centred on the prize's bearing.
void Sector(Scene& scene, Transform* dial, int i) {
  GameObject* g = ui::Centered(scene, "Sector", dial, {0, 0}, {2 * kDialRadius, 2 * kDialRadius});
  ui::DiscWedge(g, 1.f / FortuneController::kPrizeCount, true, kSectorColors[i]);
  // The fill covers 0..45 degrees clockwise from the top; turn it back by half a sector.
  g->transform.localRotation = -(PrizeBearing(i) - 22.5f);
}

/// A thin dark line from the centre to the rim between two sectors.
void Spoke(Scene& scene, Transform* dial, float bearing) {
  GameObject* g = ui::Element(scene, "Spoke", dial, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.f}, {0, 0},
                              {10, kDialRadius});
  auto* img = g->AddComponent<Image>();
  img->sprite = Assets::Get().GetSprite("builtin/white");
  img->color = kInk;
  img->raycastTarget = false;
  g->transform.localRotation = -bearing;
}

/// The prize's picture on its sector, upright on screen at every angle of the dial.
GameObject* PrizeObject(Scene& scene, Transform* dial, int i, Text** label) {
  const float rad = PrizeBearing(i) * Mathf::Deg2Rad;
  const float r = kDialRadius * 0.62f;
  GameObject* g = ui::Centered(scene, "Prize " + std::to_string(i), dial, {std::sin(rad) * r, std::cos(rad) * r},
                               {170, 200});
  g->AddComponent<KeepUpright>();
  *label = nullptr;
  if (i == FortuneController::kFireBallPrize || i == FortuneController::kDynamitePrize) {
    GameObject* pick = ui::Centered(scene, "Pick", &g->transform, {0, 0}, {150, 150});
    ui::Icon(pick, i == FortuneController::kFireBallPrize ? "pick_18" : "pick_17");
    return g;
  }
  GameObject* coin = ui::Centered(scene, "Coin", &g->transform, {0, 45}, {90, 90});
  ui::Icon(coin, "icon_coin");
  GameObject* text = ui::Centered(scene, "Amount", &g->transform, {0, -45}, {170, 90});
  *label = ui::Label(scene, &text->transform, MoneyToK(FortuneController::PrizeMoney(i, 0)), 62, TextAnchor::MiddleCenter,
                     0);
  return g;
}

/// Confetti over the prize that was won (the wheel sets its lifetime, speed and size).
void ConfettiTemplate(GameObject& root) {
  root.name = "Wheel Confetti";
  root.AddComponent<RectTransform>()->sizeDelta = {10, 10};
  ParticleSystem* ps =
      AddCanvasBurst(&root,
                     {.sprite = "confetti_3", .rotation = {0.f, 360.f}, .spin = {-360.f, 360.f},
                      .gravity = 0.6f, .shape = ParticleShapeType::Cone, .angle = 70.f, .fadeFrom = 0.8f},
                     1.f);
  ps->duration = 1.f;
  ps->bursts = {ParticleBurst{0.f, 40, 50, 1, 0.1f, 1.f}};
}

/// Coins from the pointer to the balance: a picture of a money prize already paid.
std::function<void(int)> CoinFlight(Scene& scene, Transform* content, GameObject* balanceIcon) {
  if (!balanceIcon) return nullptr;
  ParticleAttractor* attractor =
      ui::CoinFlight(scene, content, {0, kDialY + kDialRadius - 40}, balanceIcon, 100);
  ParticleSystem* ps = attractor->system();
  Ref<ParticleSystem> ref(ps);
  return [ref](int money) {
    if (ParticleSystem* p = ref.Get()) p->Emit(std::clamp(money / 100, 8, 40));
  };
}

}  // namespace

FortuneController* BuildFortuneWheel(Scene& scene, const Canvas& mainCanvas, GameObject* balanceIcon) {
  GameObject* canvas = ui::OverlayCanvas(scene, "Fortune Wheel Canvas", mainCanvas, CanvasOrder::WheelPanel);
  GameObject* root = ui::Fill(scene, "Fortune Wheel", &canvas->transform);
  // Filled in before the controller wakes, which hooks the spin button.
  auto* wheel = root->AddComponent<FortuneController>();

  ui::DimLayer(scene, &root->transform);
  GameObject* content = ui::Window(scene, "Content", &root->transform, {0, 20}, {980, 1480});
  ui::WindowTitle(scene, &content->transform, Message("Fortune Wheel"), 76, ui::kGold, 340);

  // The dial: a dark rim, a gold ring, eight sectors with their prizes, spokes and a hub.
  GameObject* dialFrame = ui::Centered(scene, "Dial", &content->transform, {0, kDialY},
                                       {2 * kDialRadius, 2 * kDialRadius});
  Disc(scene, "Rim", &dialFrame->transform, 2 * kDialRadius + 44, kInk);
  Disc(scene, "Ring", &dialFrame->transform, 2 * kDialRadius + 24, ui::kGold);
  GameObject* dial = ui::Centered(scene, "Wheel", &dialFrame->transform, {0, 0}, {2 * kDialRadius, 2 * kDialRadius});
  wheel->wheel = dial;
  for (int i = 0; i < FortuneController::kPrizeCount; ++i) Sector(scene, &dial->transform, i);
  for (int i = 0; i < FortuneController::kPrizeCount; ++i) Spoke(scene, &dial->transform, PrizeBearing(i) + 22.5f);
  std::array<Text*, FortuneController::kPrizeCount> labels{};
  for (int i = 0; i < FortuneController::kPrizeCount; ++i)
    wheel->listPrizeObj.emplace_back(PrizeObject(scene, &dial->transform, i, &labels[static_cast<size_t>(i)]));
  for (size_t k = 0; k < FortuneController::kSlotPrize.size(); ++k)
    wheel->slotTexts[k] = labels[static_cast<size_t>(FortuneController::kSlotPrize[k])];
  Disc(scene, "Hub Rim", &dialFrame->transform, 150, kInk);
  Disc(scene, "Hub", &dialFrame->transform, 126, ui::kGold);
  GameObject* star = ui::Centered(scene, "Star", &dialFrame->transform, {0, 0}, {80, 80});
  ui::Icon(star, "icon_star");

  // The fixed pointer over the top of the dial.
  GameObject* pointer = ui::Centered(scene, "Pointer", &content->transform, {0, kDialY + kDialRadius + 6},
                                     {120, 120});
  ui::Icon(pointer, "arrow_down");

  // Spin: free, or with the ticket or advertisement icon that says what it costs.
  Button* spin = ui::LabelButton(scene, "Spin", &content->transform, {0, -430}, {600, 170}, "button_green", "", 80);
  GameObject* spinText = ui::Element(scene, "Spin Text", &spin->gameObject()->transform, {0, 0}, {1, 1},
                                     {0.5f, 0.5f}, {0, 0}, {0, 0});
  ui::ClearOfIcons(ui::Label(scene, &spinText->transform, Message("SPIN"), 84), 136);
  GameObject* adIcon = ui::Element(scene, "Ad Icon", &spin->gameObject()->transform, {1, 0.5f}, {1, 0.5f},
                                   {1, 0.5f}, {-26, 0}, {100, 100});
  ui::Icon(adIcon, "icon_ad");
  GameObject* ticketIcon = ui::Element(scene, "Ticket Icon", &spin->gameObject()->transform, {1, 0.5f}, {1, 0.5f},
                                       {1, 0.5f}, {-26, 0}, {100, 100});
  ui::Icon(ticketIcon, "icon_ticket");
  wheel->btnSpin = spin;
  wheel->iconAds = adIcon;
  wheel->iconTicket = ticketIcon;

  // How long until the next free spin.
  GameObject* wait = ui::Centered(scene, "Free Spin Wait", &content->transform, {0, -600}, {700, 100});
  ui::Panel(wait, "panel_dark");
  GameObject* waitCaption = ui::Element(scene, "Caption", &wait->transform, {0, 0}, {0.62f, 1}, {0, 0.5f}, {24, 0},
                                        {-24, 0});
  ui::Label(scene, &waitCaption->transform, Message("Free spin in"), 54, TextAnchor::MiddleLeft, 0);
  GameObject* waitTime = ui::Element(scene, "Time", &wait->transform, {0.62f, 0}, {1, 1}, {1, 0.5f}, {-24, 0},
                                     {-24, 0});
  Text* waitText = ui::Label(scene, &waitTime->transform, FortuneController::WaitText(4 * 3600), 58,
                             TextAnchor::MiddleRight, 0);
  waitText->color = ui::kGold;
  wheel->timeBlockFreeSpinText = wait;
  wheel->timeFreeSpinText = waitText;

  // Close: the game runs again.
  Ref<FortuneController> self(wheel);
  ui::CloseCross(scene, &content->transform, {92, 92})->onClick.Add([self] {
    PlaySound(Sound::BtnClick2);
    if (FortuneController* f = self.Get()) f->Close();
  });

  wheel->psEffectConfetti = ConfettiTemplate;
  wheel->onMoneyPrize = CoinFlight(scene, &content->transform, balanceIcon);

  root->SetActive(false);
  return wheel;
}

Button* BuildFortuneWheelIcon(Scene& scene, Transform* parent, Vector2 position, float size, FortuneController* wheel) {
  GameObject* g =
      ui::Element(scene, "Fortune Wheel Icon", parent, {1, 1}, {1, 1}, {1, 1}, position, {size, size});
  ui::Panel(g, "button_orange");
  GameObject* icon = ui::Centered(scene, "Wheel", &g->transform, {0, 4}, {96, 96});
  ui::Icon(icon, "icon_wheel");
  auto* button = g->AddComponent<Button>();
  Ref<FortuneController> ref(wheel);
  button->onClick.Add([ref] {
    if (AudioManager::Instance) AudioManager::Instance->PlayClick();
    if (FortuneController* f = ref.Get()) f->Show();
  });
  return button;
}

}  // namespace game
