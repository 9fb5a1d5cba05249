#pragma once
// Drives UI in tests the way a finger would: through the scripted input source, the input system
// and the event system, so whatever covers a widget (an overlay, a canvas group that blocks or
// lets raycasts through, a switched-off raycaster) takes part exactly as it would for a user.
//
//   Testing::UiDriver ui(loop, *script);
//   ui.Tap(button);                       // press at its centre, release a frame later
//   ui.Drag(list, {0, 0}, {0, 300}, 10);  // from its centre up by 300 px over 10 frames
#include "engine/input/scripted_input.h"
#include "engine/math/vector2.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"
#include "engine/testing/virtual_loop.h"

namespace Engine::Testing {

class UiDriver {
  public:
    UiDriver(VirtualLoop& loop, Input::ScriptedInput& input) : _loop(loop), _input(input) {}

    // The screen point at the centre of the object's rect; throws System::InvalidOperationException
    // for an object without a RectTransform.
    static Vector2 ScreenCenter(const GameObject& widget);

    // Press in one frame, release in the next (two frames run).
    void Tap(const GameObject& widget, int fingerId = 0) { TapAt(ScreenCenter(widget), fingerId); }
    void TapAt(Vector2 screenPoint, int fingerId = 0);

    // Press at the widget's centre + `from`, move in equal steps to centre + `to` over `frames`
    // frames, release there in the next (frames + 2 frames run).
    void Drag(const GameObject& widget, Vector2 from, Vector2 to, int frames, int fingerId = 0);
    void DragAt(Vector2 from, Vector2 to, int frames, int fingerId = 0);

    // Runs frames until the script has been delivered.
    void Flush();

    template <class T>
    void Tap(const Ref<T>& widget, int fingerId = 0) {
        Tap(ObjectOf(widget), fingerId);
    }
    void Tap(const Component& widget, int fingerId = 0) { Tap(widget.GameObject(), fingerId); }
    template <class T>
    void Drag(const Ref<T>& widget, Vector2 from, Vector2 to, int frames, int fingerId = 0) {
        Drag(ObjectOf(widget), from, to, frames, fingerId);
    }
    void Drag(const Component& widget, Vector2 from, Vector2 to, int frames, int fingerId = 0) {
        Drag(widget.GameObject(), from, to, frames, fingerId);
    }
    template <class T>
    static Vector2 ScreenCenter(const Ref<T>& widget) {
        return ScreenCenter(ObjectOf(widget));
    }

  private:
    template <class T>
    static const GameObject& ObjectOf(const Ref<T>& widget) {
        if constexpr (std::is_same_v<T, GameObject>)
            return *widget;
        else
            return widget->GameObject();
    }

    VirtualLoop& _loop;
    Input::ScriptedInput& _input;
};

}  // namespace Engine::Testing
