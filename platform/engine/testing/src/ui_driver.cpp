/*
 * Turns taps and drags into scripted input and runs the loop until it is used up. A gesture
 * flushes before queueing its own steps, so leftovers of an earlier script don't mix with it, and
 * again afterwards, so it is over when the call returns.
 */
#include "engine/testing/ui_driver.h"

#include <stdexcept>

#include "engine/exceptions.h"
#include "engine/objects/rect_transform.h"
#include "engine/ui/screen_space.h"

namespace Engine::Testing {

Vector2 UiDriver::ScreenCenter(const GameObject& widget) {
    auto* rect = dynamic_cast<const RectTransform*>(&widget.Transform());
    if (!rect) throw System::InvalidOperationException("'" + widget.Name() + "' has no RectTransform to tap");
    return RectTransformUtility::ScreenCenter(*rect);
}

void UiDriver::Flush() {
    // Each scripted frame is read at the start of one frame; the events it causes run in that frame.
    const int frames = _input.PendingFrames();
    _loop.RunFrames(frames);
}

void UiDriver::TapAt(Vector2 screenPoint, int fingerId) {
    Flush();
    _input.Press(fingerId, screenPoint).NextFrame().Release(fingerId, screenPoint);
    Flush();
}

void UiDriver::Drag(const GameObject& widget, Vector2 from, Vector2 to, int frames, int fingerId) {
    // Read once before any frame runs, so the path stays put even if the widget moves during the
    // drag.
    const Vector2 center = ScreenCenter(widget);
    DragAt(center + from, center + to, frames, fingerId);
}

void UiDriver::DragAt(Vector2 from, Vector2 to, int frames, int fingerId) {
    if (frames < 1) throw System::ArgumentOutOfRangeException("A drag needs at least one frame of movement");
    Flush();
    _input.Press(fingerId, from);
    // Starts at 1 because the press already sits at `from`: 300 px over 10 frames moves 30 px a
    // frame and ends exactly on `to`.
    for (int i = 1; i <= frames; ++i)
        _input.NextFrame().Move(fingerId,
                                Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
    _input.NextFrame().Release(fingerId, to);
    Flush();
}

}  // namespace Engine::Testing
