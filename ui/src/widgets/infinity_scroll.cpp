#include "ui/widgets/infinity_scroll.h"

namespace UI::Widgets {

void InfinityScroll::Awake() {
    SnappingScroll::Awake();
    ProcessEdges();
}

void InfinityScroll::Update() {
    SnappingScroll::Update();
    ProcessEdges();
}

void InfinityScroll::SnapTo(const Engine::Ref<Engine::RectTransform>& target, bool animate) {
    SnappingScroll::SnapTo(target, animate);
    ProcessEdges();
}

void InfinityScroll::Shift(float dx) {
    // Not a movement: a drag's velocity must not see it, or the strip would fling after a release.
    ShiftContent({dx, 0});
    if (targetPosition) targetPosition->x += dx;
}

bool InfinityScroll::ProcessEdges() {
    auto content = Content().Lock();
    // A strip still being put together, or one that cannot move a slot, has nothing to recycle.
    if (!content || content->ChildCount() == 0 || Offset <= 0) return false;

    bool moved = false;
    while (content->AnchoredPosition().x >= Edge) {
        auto& last = content->GetChild(content->ChildCount() - 1);
        last.SetAsFirstSibling();
        Shift(-Offset);
        onSwapLast->OnNext(Engine::Ref<Engine::Transform>(&last));
        moved = true;
    }
    if (moved) return true;

    const auto rightEndGap = [&] {
        return content->Rect().width - ViewRect().Rect().width + content->AnchoredPosition().x;
    };
    while (rightEndGap() < -Edge) {
        auto& first = content->GetChild(0);
        first.SetAsLastSibling();
        Shift(Offset);
        onSwapFirst->OnNext(Engine::Ref<Engine::Transform>(&first));
        moved = true;
    }
    return moved;
}

}  // namespace UI::Widgets
