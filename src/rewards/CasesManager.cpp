/*
 * Opens the cases in the mine and announces what they held. Start switches on the boxes that are
 * due. When an ordinary pick enters a box, the box reports to CasesManager, which stores the
 * opened flag and shows a panel a second later. Money is paid by the box at the touch, while an
 * item is handed over by a separate delayed call.
 */
#include "rewards/CasesManager.h"

#include "balance/BalanceController.h"
#include "base/MoneyText.h"
#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "board/GameController.h"
#include "feedback/AudioManager.h"
#include "feedback/HapticVibroController.h"
#include "hub/GameManager.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

using platform::Ease;
using platform::LoopType;

namespace {

constexpr float kLightDegreesPerSecond = 45.f;
constexpr int kOrdinaryPickTags = items::kFirstSpecial;  // Shovel_1..Shovel_17; the special picks do not open cases

// At 45 degrees per second a full turn takes eight seconds. The angle restarts at exactly 0 once
// it passes 360, and is negated when applied.
void TurnLight(float& rotateZ, const platform::Ref<platform::GameObject>& light) {
  rotateZ += platform::Engine::Get().time.deltaTime * kLightDegreesPerSecond;
  if (rotateZ > 360.f) rotateZ = 0.f;
  if (platform::GameObject* g = light.Get()) g->transform.localRotation = -rotateZ;
}

// A negative index means the tag is not a pick, so such a body opens nothing.
bool IsOrdinaryPick(std::string_view tag) {
  const int pick = Tags::ShovelIndex(tag);
  return pick >= 0 && pick < kOrdinaryPickTags;
}

}  // namespace

void BoxWheelFortune::Update() { TurnLight(rotateZ, decorEffectRotate); }

void BoxWheelFortune::OnTriggerEnter2D(platform::Collider2D* other) {
  if (GameManager* hub = GameManager::Instance; hub && (hub->isMoveDown || hub->isPauseScene)) return;
  if (!other || !other->gameObject() || isClick) return;
  platform::GameObject* body = other->bodyObject();
  if (!IsOrdinaryPick(body->tag)) return;
  // Set only after every check has passed, so a refused contact leaves the box unopened, and set
  // before the reward, so a second contact cannot pay twice.
  isClick = true;
  PlaySound(Sound::OpenBox);
  if (CasesManager::Instance) CasesManager::Instance->SetUseStatusCase(numberBox, prizeMoney, idItem);
  if (prizeMoney != 0) {
    if (BalanceController::Instance) BalanceController::Instance->Add(prizeMoney);
  }
  // The box no longer takes contacts while it shrinks away.
  if (auto* c = GetComponent<platform::Collider2D>()) c->SetEnabled(false);
  platform::Tweens::DOScale(transform(), 0.f, 0.5f).SetEase(Ease::InOutBack);
  // Leaves time for the half-second shrink. The manager's delayed calls hold no pointer to the
  // box, so they may run after it is gone.
  platform::Destroy(gameObject(), 2.f);
}

void PanelOpenCase::OnEnable() {
  isAlreadyClose = false;
  transform()->localScale = {0, 0, 0};
  platform::Tweens::DOScale(transform(), 1.f, 0.3f).SetEase(Ease::OutBack).SetUpdate(true);
  if (platform::GameObject* c = card.Get()) {
    // Ten one-second swings last 10 seconds and ten half-second pulses last 5, so both outlast the
    // four-second close timer and the card keeps moving until then.
    platform::Tweens::DOLocalRotate(&c->transform, 3.f, 1.f).SetLoops(10, LoopType::Yoyo).SetUpdate(true);
    platform::Tweens::DOScale(&c->transform, 0.9f, 0.5f)
        .SetEase(Ease::OutSine)
        .SetLoops(10, LoopType::Yoyo)
        .SetUpdate(true);
  }
  Invoke(4.f, [this] { OnClosePanel(); }, true);
  if (HapticVibroController::Instance) HapticVibroController::Instance->OnVibration();
}

void PanelOpenCase::Update() { TurnLight(rotateZ, decorEffectRotate); }

// The flag lets the button and the timer both call this, with only the first taking effect. The
// panel is deactivated after the shrink, so the animation stays visible.
void PanelOpenCase::OnClosePanel() {
  if (isAlreadyClose) return;
  isAlreadyClose = true;
  platform::Ref<platform::GameObject> self(gameObject());
  platform::Tweens::DOScale(transform(), 0.f, 0.3f).SetEase(Ease::InBack).SetUpdate(true).OnComplete([self] {
    if (platform::GameObject* g = self.Get()) g->SetActive(false);
  });
}

void CasesManager::Start() {
  // Must come before CheckNewOpenCase, which picks the world's list by this value.
  worldId = ReadInt(keys::World);
  CheckNewOpenCase();
}

// Cases 0 and 1 are due only up to zone 9, while the others have a lower bound alone. At zone 8
// all five are due; at zone 10 only 2, 3 and 4 are.
bool CasesManager::IsDue(int i, int zone) {
  if (i == 0 || i == 1) return zone <= 9;
  if (i == 2 || i == 3) return zone >= 4;
  if (i == 4) return zone >= 8;
  return false;
}

void CasesManager::CheckNewOpenCase() {
  levelExpandZone = ReadLevel(keys::ExpandZone);
  const auto& list = worldId == 0 ? listCases : listCasesWorld2;
  for (size_t i = 0; i < list.size(); ++i) {
    platform::GameObject* box = list[i].Get();
    if (!box || !IsDue(static_cast<int>(i), levelExpandZone)) continue;
    // A stored 0 means not opened yet; SetUseStatusCase writes 1.
    if (ReadInt(keys::Case, static_cast<int>(i)) == 0) box->SetActive(true);
  }
}

void CasesManager::ShowPanel(platform::GameObject* panel) {
  if (!panel) return;
  panel->SetActive(true);
  if (playConfetti) playConfetti(panel);
  PlaySound(Sound::MagicEffect);
}

void CasesManager::SetUseStatusCase(int id, int moneyPrize, int idItem) {
  // Stored before anything is announced, so the case stays opened even if the game ends before the
  // panel shows.
  WriteInt(keys::Case, id, 1);
  auto& scheduler = platform::Engine::Get().scheduler;
  platform::Ref<CasesManager> self(this);
  if (moneyPrize != 0) {
    if (platform::Text* t = prizeMoneyText.Get()) {
      std::string text = "$";
      text += MoneyToK(moneyPrize);
      t->SetText(text);
    }
    scheduler.Delay(
        1.f, [self] { if (CasesManager* m = self.Get()) m->ShowPanel(m->panelCaseMoney.Get()); }, this, true);
    return;
  }
  if (id != 1 && id != 4) return;
  platform::GameObject* iron = iconPickIron.Get();
  platform::GameObject* diamond = iconPickDiamond.Get();
  if (iron) iron->SetActive(id == 1);
  if (diamond) diamond->SetActive(id == 4);
  if (worldId > 0) {
    // Without a replacement sprite the icon keeps the picture it was built with.
    platform::GameObject* shown = id == 1 ? iron : diamond;
    const platform::Sprite* picture = id == 1 ? iconPick1World2 : iconPick2World2;
    if (auto* img = shown ? shown->GetComponent<platform::Image>() : nullptr; img && picture) img->sprite = picture;
  }
  scheduler.Delay(1.f, [self] { if (CasesManager* m = self.Get()) m->ShowPanel(m->panelNewPick.Get()); }, this, true);
  // The panel opens after 1 second and closes itself about 4 seconds later, so the item is given
  // at 3 seconds, while the icon is normally still on screen. An `idItem` of 0 gives nothing.
  platform::Ref<platform::GameObject> icon(id == 1 ? iron : diamond);
  scheduler.Delay(
      3.f,
      [icon, idItem] {
        if (idItem != 0 && GameController::instance) GameController::instance->AddItemCase(icon.Get(), idItem);
      },
      this, true);
}

}  // namespace game
