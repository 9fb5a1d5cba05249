/*
 * Joins callers and listeners through two subjects, one per event, so neither side needs to know
 * the other; only the brush offset can be read back later.
 */
#pragma once
// The paint service: keeps the brush offset and passes contexts and resets on to whoever listens.
#include "di/container.h"
#include "pet/paint/i_paint_service.h"
#include "rx/subject.h"

namespace Game::Services::Paint {

class PaintService final : public IPaintService {
  public:
    using Interfaces = Di::Interfaces<IPaintService>;

    Engine::Vector2 BrushOffset() const override { return _brushOffset; }
    void SetBrushOffset(Engine::Vector2 brushOffset) override { _brushOffset = brushOffset; }

    Rx::IObservable<PaintContext>& OnPaintContextInitialized() override { return paintContextInitialized; }
    Rx::IObservable<bool>& OnContextReset() override { return onContextReset; }

    // The context is not kept here, so a listener must subscribe before this call to receive it.
    void InitializePainting(PaintContext paintContext) override {
        paintContextInitialized.OnNext(paintContext);
    }
    void ResetContext(bool apply) override { onContextReset.OnNext(apply); }

  private:
    // Zero leaves pointer positions unshifted; with (10, 20) the pet view turns (100, 200) into
    // (90, 220).
    Engine::Vector2 _brushOffset{};
    Rx::Subject<PaintContext> paintContextInitialized;
    Rx::Subject<bool> onContextReset;
};

}  // namespace Game::Services::Paint
