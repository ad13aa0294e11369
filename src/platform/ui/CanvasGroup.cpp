/*
 * Climbs from the component's own object to the root, where one enabled non-interactable group is
 * enough to refuse; disabled groups are skipped.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace platform {

bool CanvasGroup::GroupsAllowInteraction(const Component& c) {
  for (const Transform* t = c.transform(); t; t = t->parent())
    for (CanvasGroup* g : t->gameObject->GetComponents<CanvasGroup>())
      if (g->enabled() && !g->interactable) return false;
  return true;
}

}  // namespace platform
