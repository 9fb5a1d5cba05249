#pragma once
// Turns the input system's touches and mouse into UI events, once a frame in the loop's input
// phase right after the input state is read. Touches are processed when there are any; otherwise
// the mouse (buttons as pointers -1, -2, -3). For each pointer: the topmost hit of all raycasters
// (canvases by sorting order, then graphics in draw order: hierarchy order, later siblings on top)
// receives enter and exit events as the pointer moves over it; a press sends down to the first
// handler from the hit upwards, a release sends up to that handler and a click when it was
// released over the same click handler; once a pressed pointer has moved the drag threshold from
// where it went down, the drag handler above the press gets begin-drag, then drag events while it
// moves and end-drag at the release; a drag cancels the pending click.
//
// It also runs the canvas update (root rects, pending layout rebuilds) once a frame, after the
// late update.
#include <map>
#include <vector>

#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"
#include "engine/player_loop.h"
#include "engine/ui/event_data.h"

namespace Engine::UI {

class EventSystem {
  public:
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;
    static constexpr int kDefaultDragThreshold = 10;
    // The late-update order of the canvas update: after components, tickables and data binders.
    static constexpr int kCanvasUpdateOrder = 150;

    // Attaches to the loop and becomes the current event system until destroyed.
    explicit EventSystem(PlayerLoop& loop);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem* Current();

    // A disabled event system sends nothing (pointers in progress are dropped without events).
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Pixels a pressed pointer must move before a drag begins.
    int PixelDragThreshold() const { return _dragThreshold; }
    void SetPixelDragThreshold(int pixels) { _dragThreshold = pixels < 0 ? 0 : pixels; }

    // Whether pointer `pointerId` (a finger id, or a mouse pointer) is over an object that receives
    // UI events, as of this frame's processing.
    bool IsPointerOverGameObject(int pointerId = kMouseLeftId) const;
    // What the pointer last did; null for a pointer that is not down or tracked.
    const PointerEventData* GetPointerData(int pointerId) const;

    Ref<GameObject> CurrentSelectedGameObject() const { return _selected; }
    // Sends deselect to the old and select to the new object.
    void SetSelectedGameObject(GameObject* selected, BaseEventData* eventData = nullptr);
    bool AlreadySelecting() const { return _selecting; }

    // Every hit at the pointer's position, topmost first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

    // One pass over the current input (the loop calls it).
    void Process();

  private:
    PointerEventData& PointerData(int pointerId, bool& created);
    void ProcessTouches();
    void ProcessMouse();
    void Raycast(PointerEventData& pointer);
    void ProcessPress(PointerEventData& pointer, bool pressed, bool released, bool isTouch);
    void ProcessMove(PointerEventData& pointer);
    void ProcessDrag(PointerEventData& pointer);
    void HandlePointerExitAndEnter(PointerEventData& pointer, GameObject* newEnterTarget);
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& eventData);
    void DropAllPointers();

    PlayerLoop& _loop;
    PlayerLoop::SystemId _inputSystem;
    PlayerLoop::SystemId _canvasSystem;
    EventSystem* _previous = nullptr;

    bool _enabled = true;
    bool _processing = false;
    int _dragThreshold = kDefaultDragThreshold;
    std::map<int, PointerEventData> _pointers;
    Vector2 _lastMousePosition;
    bool _mouseSeen = false;
    Ref<GameObject> _selected;
    bool _selecting = false;
    std::vector<RaycastResult> _hits;
};

}  // namespace Engine::UI
