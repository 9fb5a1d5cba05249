/*
 * Keeps a second set of children aligned with an infinite scroll's strip. Update copies the
 * strip's position, and the swap handlers repeat each recycling move on the content, so children
 * at the same index stay paired. Both must start in the same order.
 */
#include "ui/widgets/bound_infinity_scroll_rect_panel.h"

#include "engine/objects/instantiate.h"

namespace UI::Widgets {

void BoundInfinityScrollRectPanel::RemapReferences(const Engine::CloneMap& map) {
    content = map.Map(content);
    scroll = map.Map(scroll);
}

void BoundInfinityScrollRectPanel::Awake() {
    using Listener = Engine::Delegate<void(const Engine::Ref<Engine::Transform>&)>;
    _swapFirst =
        scroll->OnSwapFirst().Subscribe(Listener(this, &BoundInfinityScrollRectPanel::HandleSwapFirst));
    _swapLast = scroll->OnSwapLast().Subscribe(Listener(this, &BoundInfinityScrollRectPanel::HandleSwapLast));
}

void BoundInfinityScrollRectPanel::OnDestroy() {
    if (_swapFirst) _swapFirst->Dispose();
    if (_swapLast) _swapLast->Dispose();
}

void BoundInfinityScrollRectPanel::Update() {
    FollowStrip();
}

void BoundInfinityScrollRectPanel::FollowStrip() {
    content->SetPosition(scroll->Content()->Position());
}

void BoundInfinityScrollRectPanel::HandleSwapFirst(const Engine::Ref<Engine::Transform>&) {
    content->GetChild(0).SetAsLastSibling();
    // The strip has shifted by a slot when the event arrives; copying now avoids a jump until the
    // next Update.
    FollowStrip();
}

void BoundInfinityScrollRectPanel::HandleSwapLast(const Engine::Ref<Engine::Transform>&) {
    // The strip's count picks the child: with five slots, index 4 moves to the front.
    content->GetChild(scroll->Content()->ChildCount() - 1).SetAsFirstSibling();
    FollowStrip();
}

}  // namespace UI::Widgets
