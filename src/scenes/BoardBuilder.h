#pragma once
// The merge board on the bottom panel: its six cells, the drag layer, the special-pick overlay
// and the item templates; it also gives the pipe cells their items.

#include <vector>

#include "platform/scene/Template.h"

namespace platform {
class Canvas;
class GameObject;
class Scene;
class SpriteAtlas;
}  // namespace platform

namespace game {

class GameController;
class MergePlace;
class Slot;
struct PipeRowParts;

struct BoardParts {
  GameController* board = nullptr;
  /// The pipe cells' drag surface.
  MergePlace* mergePlace = nullptr;
  platform::GameObject* boardPanel = nullptr;
  /// Every cell: the six board cells, then the pipe cells.
  std::vector<Slot*> slots;
  /// Parent of the drag copy, on a canvas above the others.
  platform::GameObject* dragLayer = nullptr;
  platform::GameObject* shadowRedCanvasMini = nullptr;
};

/// The item shown in a cell, with a picture per item id.
platform::Template MakeItemTemplate(const platform::SpriteAtlas* atlas);
/// The copy that follows the finger during a drag.
platform::Template MakeItemDragTemplate(const platform::SpriteAtlas* atlas);

/// Builds the board on `canvas` and joins the pipe cells of `pipes` to it (cells 6 onward).
/// Without an atlas nothing has a picture (tests).
BoardParts BuildBoard(platform::Scene& scene, platform::Canvas& canvas, const PipeRowParts& pipes,
                      const platform::SpriteAtlas* atlas);

}  // namespace game
