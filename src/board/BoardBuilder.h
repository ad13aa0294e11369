#pragma once
// The merge board on the bottom panel: its six cells, the drag layer, the special-pick overlay
// and the item templates; other cells (the pipes') join it with their own drag surface.

#include <vector>

#include "platform/Forward.h"
#include "platform/scene/Template.h"

namespace game {

class GameController;
class MergePlace;
class Slot;

struct BoardParts {
  GameController* board = nullptr;
  /// The pipe cells' drag surface.
  MergePlace* mergePlace = nullptr;
  platform::GameObject* boardPanel = nullptr;
  /// Every cell: the six board cells, then the cells that joined (the pipes').
  std::vector<Slot*> slots;
  /// The item every cell makes.
  platform::Template itemTemplate;
  /// Parent of the drag copy, on a canvas above the others.
  platform::GameObject* dragLayer = nullptr;
  platform::GameObject* shadowRedCanvasMini = nullptr;
};

/// The item shown in a cell, with a picture per item id.
platform::Template MakeItemTemplate(const platform::SpriteAtlas* atlas);
/// The copy that follows the finger during a drag.
platform::Template MakeItemDragTemplate(const platform::SpriteAtlas* atlas);

/// Builds the board under `parent` (the canvas when null) with its drag layer over `canvas`.
/// Without an atlas nothing has a picture (tests).
BoardParts BuildBoard(platform::Scene& scene, platform::Canvas& canvas, const platform::SpriteAtlas* atlas,
                      platform::Transform* parent = nullptr);

/// `cells` (numbered on from the board's) become cells of the board, dragged on `surface`, a
/// second drag surface that runs the board's steps.
void JoinCells(BoardParts& board, const std::vector<Slot*>& cells, platform::GameObject* surface);

}  // namespace game
