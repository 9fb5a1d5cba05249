#pragma once
// Turns the UI model into draw batches: each canvas's graphics in hierarchy order, canvases by
// sorting order (nested canvases that override sorting take their own place). Inactive objects,
// disabled graphics and graphics a canvas group makes transparent draw nothing; rect masks clip
// by a scissor rect and masks by the stencil of their graphic.
//
// Without a camera: the overlay canvases, and camera canvases whose camera is missing or off,
// first, in screen pixels. With a camera: what that camera draws, the world-space canvases on
// the layers it sees (far to near, in world space) and then its camera canvases (screen pixels).
#include "rendering/ui/batch_list.h"
#include "rendering/ui/text_source.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {
class Canvas;
class Graphic;
}  // namespace Engine::UI

namespace Engine::UiDraw {

class CanvasCollector {
  public:
    explicit CanvasCollector(TextSource& text) : _text(text) {}

    void Collect(BatchList& batches, const Camera* camera = nullptr);

  private:
    struct Scope {
        std::optional<ClipRect> clip;
        int depth = 0;
    };
    void Visit(GameObject& object, const UI::Canvas& canvas, Scope scope);
    // The graphic's draws with `state` (its texture and material filled in here).
    void AddGraphic(const UI::Graphic& graphic, const UI::Canvas& canvas, DrawState state);

    TextSource& _text;
    BatchList* _batches = nullptr;
    bool _world = false;
    Vertices _scratch;
};

}  // namespace Engine::UiDraw
