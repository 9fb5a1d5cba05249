#pragma once
// The mediator between the screens that start and end painting on the pet and the pet view that
// paints. Both streams are plain multicasts: a listener sees only what is published after it
// subscribed.
#include "engine/math/vector2.h"
#include "pet/paint/paint_context.h"
#include "rx/observable.h"

namespace Game::Services::Paint {

class IPaintService {
  public:
    virtual ~IPaintService() = default;

    // Screen pixels; the pet view subtracts its x from and adds its y to every pointer position.
    virtual Engine::Vector2 BrushOffset() const = 0;
    virtual void SetBrushOffset(Engine::Vector2 brushOffset) = 0;

    virtual Rx::IObservable<PaintContext>& OnPaintContextInitialized() = 0;
    // True keeps the painted result, false undoes it.
    virtual Rx::IObservable<bool>& OnContextReset() = 0;

    virtual void InitializePainting(PaintContext paintContext) = 0;
    virtual void ResetContext(bool apply) = 0;
};

}  // namespace Game::Services::Paint
