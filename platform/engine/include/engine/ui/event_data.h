#pragma once
// What the event system passes to handlers.
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"

namespace Engine::UI {

class BaseRaycaster;
class Graphic;

// One hit of a raycast.
struct RaycastResult {
    Ref<GameObject> gameObject;
    BaseRaycaster* module = nullptr;
    Graphic* graphic = nullptr;
    float distance = 0;
    // Order of the hit within its raycaster's results.
    int index = 0;
    // The sorting order the hit draws with (its canvas's, or the sorting root's).
    int sortingOrder = 0;
    Vector2 screenPosition;
    Vector3 worldPosition;

    bool IsValid() const { return gameObject.IsAlive(); }
    void Clear() { *this = RaycastResult{}; }

    // Draw order below the sorting root: sibling indices from the root down to the hit. Later in
    // this order is on top.
    std::vector<int> drawPath;
    // Which sorting root the hit belongs to (an address only compared, never followed).
    const void* sortingRoot = nullptr;
    // Enable order of the sorting root, for roots of equal sorting order.
    int sortingRootRank = 0;
};

class BaseEventData {
  public:
    virtual ~BaseEventData() = default;
    // A handler marks the event as used to stop it travelling further up the hierarchy.
    void Use() { used = true; }
    bool used = false;
};

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

class PointerEventData : public BaseEventData {
  public:
    int pointerId = 0;
    InputButton button = InputButton::Left;
    // Screen pixels.
    Vector2 position;
    // Movement since the previous frame.
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;

    float clickTime = 0;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool dragging = false;

    // The object under the pointer that received the enter event.
    Ref<GameObject> pointerEnter;
    // The object that received the press (the down handler, else the click handler).
    Ref<GameObject> pointerPress;
    Ref<GameObject> lastPress;
    // The object the pointer went down on, handler or not.
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerClick;
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // Objects that received enter events and no exit event yet.
    std::vector<Ref<GameObject>> hovered;

    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
    bool IsScrolling() const { return scrollDelta.SqrMagnitude() > 0; }
};

}  // namespace Engine::UI
