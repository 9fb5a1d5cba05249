#pragma once
// Turns the UI model into draw batches for one frame: screen-space canvases (camera canvases
// first, then overlays, each by sorting order; nested canvases that override sorting take their
// own place), each canvas's graphics in hierarchy order. Inactive objects, disabled graphics and
// graphics a canvas group makes transparent draw nothing; rect masks clip by a scissor rect and
// masks by the stencil of their graphic. World-space canvases are not drawn here.
#include "rendering/ui/batch_list.h"
#include "rendering/ui/text_source.h"

namespace Engine::UI {
class Canvas;
class Graphic;
}  // namespace Engine::UI

namespace Engine::UiDraw {

class CanvasCollector {
  public:
    explicit CanvasCollector(TextSource& text) : _text(text) {}

    void Collect(BatchList& batches);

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
    Vertices _scratch;
};

}  // namespace Engine::UiDraw
