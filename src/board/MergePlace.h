#pragma once
// A second drag surface (the pipe cells): runs the board's drag steps on the board's state,
// without the tutorial, the special-pick overlay and the shop refresh.

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class GameController;

class MergePlace : public platform::Component {
 public:
  /// Parent of the drag copy for drags that start here.
  platform::Ref<platform::GameObject> parenDrag;
  platform::Ref<GameController> gameController;

  bool HandlesPointer() const override { return true; }
  void OnBeginDrag(platform::PointerEventData& e) override;
  void OnDrag(platform::PointerEventData& e) override;
  void OnEndDrag(platform::PointerEventData& e) override;
};

}  // namespace game
