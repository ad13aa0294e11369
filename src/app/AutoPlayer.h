#pragma once
// Plays the game as a person would: looks at what is on top of the screen and answers with
// presses and drags through the engine's input queue. It never calls game code: a button counts
// only when the event system's raycast finds it topmost under the finger.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/Slot.h"
#include "platform/Forward.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"

namespace game {

class AutoPlayer {
 public:
  /// How the autoplayer pays where the game offers an advertisement.
  enum class Ads {
    /// Money (and tickets the game gave) only; every advertisement offer is declined.
    Decline,
    /// Watches every rewarded advertisement it is offered, to its end.
    Watch,
  };

  explicit AutoPlayer(platform::Engine& engine, Ads ads = Ads::Decline) : engine_(engine), ads_(ads) {}

  /// Queues this frame's pointer input; call before each engine frame.
  void BeforeFrame();
  /// What it did, for the log.
  int drags() const { return drags_; }
  int taps() const { return taps_; }

 private:
  struct Step {
    int action = 3;  // 0 down, 1 move, 2 up, 3 wait
    platform::Vector2 at{};
    /// A press goes down only on what was under the finger when it was planned (null: the
    /// world): something that popped up there meanwhile is not pressed by mistake.
    platform::Ref<platform::GameObject> expect;
    bool expectWorld = false;
  };
  /// Queues a press at `at`, remembering what is under it now.
  void PlanDown(platform::Vector2 at);
  /// Queues a move, a release or a wait.
  void Push(int action, platform::Vector2 at);
  /// A button a finger can press now: shown, interactable and topmost under its centre.
  struct Reachable {
    platform::Button* button;
    platform::Vector2 at;
  };
  void Decide();
  /// Answers the panel on top of the screen; true when it pressed something or waits on it.
  bool AnswerPanel(const std::vector<Reachable>& reachable);
  /// A panel it has no rule for: press its way out rather than stand still.
  /// `anyButton`: rotate through every reachable button, not only the ways out.
  bool EscapeUnknownPanel(const std::vector<Reachable>& reachable, bool anyButton);
  bool PlaySellView(const std::vector<Reachable>& reachable);
  bool PlanBoardMove();
  bool PlanButtons(const std::vector<Reachable>& reachable);
  void PlanTap(platform::Vector2 at);
  /// Press, sweep for `frames` frames, release.
  void PlanHold(platform::Vector2 at, int frames);
  void PlanDrag(platform::Vector2 from, platform::Vector2 to);
  std::vector<Reachable> ReachableButtons();
  /// What it found walking the scenes, walked again only when the hierarchy changed shape:
  /// every button of every scene and every cell of the active scene in the order a walk meets
  /// them, shown or not, and the objects found by name.
  void RefreshKnown();
  /// The cells a person could see (shown), in the order a walk of the active scene meets them.
  std::vector<Slot*> VisibleSlots();
  /// The first shown object of that name in the scene (Scene::Find), from what it knows.
  platform::GameObject* FindShown(platform::Scene& scene, std::string_view name);
  /// Which of the points a press would take the world at (nothing of the interface over it),
  /// in one raycast of them all.
  void WorldAt(const std::vector<platform::Vector2>& points, std::vector<char>& world);
  std::vector<platform::Vector2> VisibleOre(platform::Scene& scene, size_t most);
  std::optional<platform::Vector2> WorldSpotOnRow(float y);
  std::optional<std::pair<int, int>> StorageFill(platform::Scene& scene);
  std::optional<long long> ShownBalance(platform::Scene& scene);
  int OpenTiles(platform::Scene& scene);

  platform::Engine& engine_;
  Ads ads_;
  uint64_t knownEpoch_ = ~uint64_t{0};
  platform::Scene* knownScene_ = nullptr;
  std::vector<platform::Ref<platform::Button>> buttons_;
  std::vector<platform::Ref<Slot>> slots_;
  std::map<const platform::Scene*,
           std::map<std::string, std::vector<platform::Ref<platform::GameObject>>, std::less<>>>
      byName_;
  // Room kept between decisions.
  std::vector<platform::Vector2> points_;
  std::vector<platform::GameObject*> hits_;
  std::deque<Step> plan_;
  double nextDecision_ = 1.0;
  int drags_ = 0, taps_ = 0;
  int idleInSellView_ = 0;
  /// Decisions in a row in which nothing could be done.
  int stuck_ = 0;
  /// Decisions spent waiting on a panel, presses in a row on one spot of a panel, escapes made.
  int waiting_ = 0, samePanelTaps_ = 0, escapes_ = 0;
  platform::Vector2 lastPanelTap_{-1, -1};
  /// Real time of the last look into the fortune wheel and at a locked pipe's offer.
  double lastWheelVisit_ = -1e9;
  double lastPipeOffer_ = -1e9;
  double lastShopAd_ = -1e9;
  /// The price the New pipe offer showed last, in hundredths (forgotten once bought).
  std::optional<long long> pipePrice_;
  /// Real time of the last spin pressed, and whether this wheel visit has spun.
  double spunAt_ = -1e9;
  bool spunThisVisit_ = false;
  /// Rewarded spins watched during this wheel visit (one is enough per visit).
  int adSpinsThisVisit_ = 0;
};

}  // namespace game
