#pragma once
// The canvases of the game's scenes, in the order they draw (lowest first); where two overlap, the
// later one takes the press. A new canvas is one row, where it belongs.

namespace game {

enum class CanvasOrder {
  /// The main scene's canvas: the bars, the board and the shop, the icons.
  Main,
  /// The mini-game scene's own canvas (the main scene's canvases are hidden while it runs).
  MiniGame,
  /// The merge board's drag copy, over every panel of the main canvas.
  DragLayer,
  /// The New pipe offer.
  BuySlotPanel,
  /// The mini game's invitation.
  MiniGamePanel,
  DailyPanel,
  CasesPanel,
  WheelPanel,
  RoulettePanel,
  /// The boosts' offers and the remove-ads panel, over the roulette that announces them.
  BoostPanels,
  SettingsPanel,
  /// Earnings while away: over the other panels a start can bring up (the daily calendar, the
  /// boost offers), under a world completed and the advertisement its double plays over it.
  AwayPanel,
  WorldCompletedPanel,
  /// An advertisement covers everything.
  Advertisement,
};

/// The canvas' sorting order.
constexpr int SortingOrder(CanvasOrder order) { return static_cast<int>(order) * 10; }

}  // namespace game
