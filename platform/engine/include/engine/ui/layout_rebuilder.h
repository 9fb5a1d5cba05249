#pragma once
// Layout passes. Changes to layout components and to the sizes they read queue a rebuild of the
// tree they belong to (up to the topmost layout group above them); queued rebuilds run at the
// canvas update (once a frame, or Canvas::ForceUpdateCanvases()). Changes made while a rebuild
// runs queue nothing: the pass that is running accounts for them.
#include "engine/objects/rect_transform.h"

namespace Engine::UI::LayoutRebuilder {

// Runs the four passes on the tree of `layoutRoot` now.
void ForceRebuildLayoutImmediate(RectTransform& layoutRoot);
// Queues a rebuild of the layout tree `rect` belongs to.
void MarkLayoutForRebuild(RectTransform& rect);

// Rebuilds what is queued, parents first; true when something was.
bool PerformPendingRebuilds();
bool HasPendingRebuilds();
bool IsRebuildingLayout();

}  // namespace Engine::UI::LayoutRebuilder
