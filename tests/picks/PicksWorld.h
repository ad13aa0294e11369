#pragma once
// The pipe row and the merge board as the main scene builds them, on a reference-size screen with
// a camera framing the mine, an event system, the hub and the balance.

#include <algorithm>
#include <memory>
#include <string>

#include "balance/BalanceController.h"
#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "base/WorldLayout.h"
#include "board/BoardBuilder.h"
#include "board/GameController.h"
#include "board/Item.h"
#include "board/Slot.h"
#include "hub/GameManager.h"
#include "picks/PipeBuilder.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "support/SceneFixture.h"

namespace testsupport {

class PicksWorld : public SceneFixture {
 public:
  PicksWorld() {
    platform::Screen::SetSize(1080, 1920);
    events = std::make_unique<platform::EventSystem>(engine);
  }
  ~PicksWorld() override { events.reset(); }

  /// Builds the camera, the hub, the balance, a canvas, the pipe row and the board, then runs
  /// two frames so that everything has started. Write stored keys before calling.
  void BuildPipesAndBoard() {
    Build([&](platform::Scene& s) {
      platform::GameObject* cam = s.CreateGameObject("Main Camera");
      cam->tag = "MainCamera";
      cam->transform.localPosition = {game::layout::kCameraX, game::layout::kCameraStartY, 0.f};
      cam->AddComponent<platform::Camera>()->orthographicSize = game::layout::kCameraSizeMine;
      hub = s.CreateGameObject("Hub")->AddComponent<game::GameManager>();
      balance = s.CreateGameObject("Balance")->AddComponent<game::BalanceController>();
      platform::GameObject* root = s.CreateGameObject("Canvas");
      root->AddComponent<platform::RectTransform>();
      canvas = root->AddComponent<platform::Canvas>();
      pipes = game::BuildPipes(s, *canvas, nullptr);
      board = game::BuildBoard(s, *canvas, nullptr);
      game::JoinCells(board, pipes.pipeCells, pipes.pipeCellLayer);
    });
    Step(2);
  }

  game::Slot* Cell(int id) const { return board.slots.at(static_cast<size_t>(id)); }
  /// The item id a cell shows, or -1.
  int Held(int id) const { return Cell(id)->HeldId(); }
  int Stored(int id) { return store.GetInt(game::KeyName(game::keys::Slot, id), -1); }
  /// A cell's centre on screen, in pixels from the top left.
  platform::Vector2 CellCenter(int id) { return CenterOf(Cell(id)->gameObject()); }
  platform::Vector2 CenterOf(platform::GameObject* g) {
    platform::Canvas::UpdateCanvases({scene});
    return g->GetComponent<platform::RectTransform>()->ScreenCenter();
  }
  /// A finger drag from one cell to another, in moves short enough that the drag begins inside
  /// the first cell, as a finger's does.
  void DragCell(int from, int to) {
    const platform::Vector2 a = CellCenter(from), b = CellCenter(to);
    Drag(a, b, std::max(8, static_cast<int>(platform::Vector2::Distance(a, b) / 30.f)));
  }

  std::unique_ptr<platform::EventSystem> events;
  game::GameManager* hub = nullptr;
  game::BalanceController* balance = nullptr;
  platform::Canvas* canvas = nullptr;
  game::PipeRowParts pipes;
  game::BoardParts board;
};

}  // namespace testsupport
