#pragma once
// The pipe row above the mine: the pipes, their cells and timer bars, the extra slots for sale and
// the slot buying panel.

#include <vector>

#include "platform/Forward.h"

namespace game {

class Slot;
class SpawnerController;
class SpawnerPickMain;

/// What the main scene wires to other parts.
struct PipeRowParts {
  /// The pipe layer (SpawnerPickMain); the camera moves it with the zone.
  platform::GameObject* row = nullptr;
  SpawnerPickMain* spawnerPickMain = nullptr;
  /// The picture of the pipe row; the camera moves it with the row.
  platform::GameObject* rowPicture = nullptr;
  /// The pipes, left to right.
  std::vector<platform::GameObject*> pipes;
  /// One per pipe; the tap area and the shop talk to all of them.
  std::vector<SpawnerController*> spawners;
  /// The pipe cells, one per pipe, in pipe order: cells 6, 7, ... of the merge board.
  std::vector<Slot*> pipeCells;
  std::vector<platform::Image*> progressImages;
  /// Interface parent of the pipe cells (the board's second drag surface goes on it).
  platform::GameObject* pipeCellLayer = nullptr;
  /// The buy button of each extra slot.
  std::vector<platform::Button*> buySlotButtons;
  platform::GameObject* panelBuySlot = nullptr;
  platform::GameObject* bgBlackPanelBuySlot = nullptr;
  platform::Text* priceBuySlotText = nullptr;
  platform::Button* btnPanelBuySlot = nullptr;
  platform::Button* btnClosePanelBuySlot = nullptr;
};

/// Builds the pipe row in `scene`: the world part above the mine, the cells and buy buttons on
/// `canvas`, and the buying panel on a canvas of its own above every other. Call BuildBoard with
/// the result to give the pipe cells their items. Without an atlas nothing has a picture (tests).
PipeRowParts BuildPipes(platform::Scene& scene, platform::Canvas& canvas, const platform::SpriteAtlas* atlas);

}  // namespace game
