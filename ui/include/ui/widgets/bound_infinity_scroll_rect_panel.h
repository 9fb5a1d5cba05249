#pragma once
// A panel that mirrors an endless strip: its content holds as many children as the strip's, in
// the same order, follows the strip's content in world space every frame, and reorders its
// children whenever the strip recycles one of its items.
//
// The strip is any SnappingScroll that raises the swap streams (the endless strip does).
#include <memory>

#include "engine/disposable.h"
#include "engine/objects/component.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "ui/widgets/snapping_scroll.h"

namespace UI::Widgets {

class BoundInfinityScrollRectPanel : public Engine::Cloneable<BoundInfinityScrollRectPanel> {
  public:
    BoundInfinityScrollRectPanel(Engine::Ref<Engine::RectTransform> content,
                                 Engine::Ref<SnappingScroll> scroll)
        : content(std::move(content)), scroll(std::move(scroll)) {}
    BoundInfinityScrollRectPanel(const BoundInfinityScrollRectPanel& other)
        : Cloneable(other), content(other.content), scroll(other.scroll) {}

    void RemapReferences(const Engine::CloneMap& map) override;

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void FollowStrip();
    void HandleSwapFirst(const Engine::Ref<Engine::Transform>& item);
    void HandleSwapLast(const Engine::Ref<Engine::Transform>& item);

    Engine::Ref<Engine::RectTransform> content;
    Engine::Ref<SnappingScroll> scroll;
    std::shared_ptr<System::IDisposable> _swapFirst;
    std::shared_ptr<System::IDisposable> _swapLast;
};

}  // namespace UI::Widgets
