/*
 * Turns mouse and touch input into UI events: enter, exit, press, release, click, drag, drop,
 * scroll and selection. Process runs in the loop's input phase; it refreshes the root canvas
 * rects, then handles touches if there are any, otherwise the mouse. Each pointer is raycast or
 * given a shared hit, then passes through press, hover and drag handling in that order, with its
 * state kept in _pointers between frames. Handlers can disable the system midway, so clearing that
 * state waits until processing ends. A second system in late update refreshes canvases and layout.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/raycaster.h"

namespace Engine::UI {

namespace {

EventSystem* g_current = nullptr;
// Presses on the same object closer together than this count as a multi-click.
constexpr double kMultiClickSeconds = 0.3;

// Topmost first: higher sorting order, then later in draw order within one sorting root, then the
// later enabled root, then raycaster order.
bool DrawsAbove(const RaycastResult& a, const RaycastResult& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.sortingRoot == b.sortingRoot) {
        if (a.drawPath != b.drawPath) return a.drawPath > b.drawPath;
    } else if (a.sortingRootRank != b.sortingRootRank) {
        return a.sortingRootRank > b.sortingRootRank;
    }
    return a.index < b.index;
}

GameObject* ParentObject(GameObject& o) {
    auto parent = o.Transform().Parent();
    return parent ? &parent->GameObject() : nullptr;
}

// Climbs from `a` and tests each step against the whole chain of `b`, so the first match is the
// nearest shared ancestor, which may be `a` or `b` itself. Null if either is null or they share
// none.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = ParentObject(*x))
        for (GameObject* y = b; y; y = ParentObject(*y))
            if (x == y) return x;
    return nullptr;
}

// The old press moves to lastPress only when the target changes. Releasing A therefore leaves A in
// lastPress, where the next press looks for a multi-click.
void SetPointerPress(PointerEventData& p, GameObject* object) {
    GameObject* current = p.pointerPress.Lock().get();
    if (current == object) return;
    p.lastPress = p.pointerPress;
    p.pointerPress = Ref<GameObject>(object);
}

bool ShouldStartDrag(Vector2 pressPosition, Vector2 position, float threshold, bool useThreshold) {
    // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 100 >= 100
    // and starts the drag.
    return !useThreshold || (pressPosition - position).SqrMagnitude() >= threshold * threshold;
}

}  // namespace

// Systems form a stack through _previous: the newest one is current, and its destructor brings
// back the one before.
EventSystem::EventSystem(PlayerLoop& loop) : _loop(loop), _previous(g_current) {
    _inputSystem = _loop.AddSystem(LoopPhase::Input, Input::kEventSystemOrder, [this] { Process(); });
    _canvasSystem =
        _loop.AddSystem(LoopPhase::LateUpdate, kCanvasUpdateOrder, [] { Canvas::ForceUpdateCanvases(); });
    g_current = this;
}

EventSystem::~EventSystem() {
    _loop.RemoveSystem(_inputSystem);
    _loop.RemoveSystem(_canvasSystem);
    if (g_current == this) g_current = _previous;
}

EventSystem* EventSystem::Current() {
    return g_current;
}

void EventSystem::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // During processing the pointer entries are still referenced, so Process does the dropping
    // once it has finished.
    if (!enabled && !_processing) DropAllPointers();
}

void EventSystem::DropAllPointers() {
    _pointers.clear();
    _mouseSeen = false;
    _selected = nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it != _pointers.end() && it->second.pointerEnter.IsAlive();
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : &it->second;
}

void EventSystem::SetSelectedGameObject(GameObject* selected, BaseEventData* eventData) {
    // A select or deselect handler that tries to change the selection again is refused, which
    // prevents nested changes.
    if (_selecting) {
        Debug::LogError("Attempting to select " + (selected ? selected->Name() : std::string("nothing")) +
                        " while already selecting an object.");
        return;
    }
    auto current = _selected.Lock();
    if (current.get() == selected) return;
    _selecting = true;
    BaseEventData own;
    BaseEventData& e = eventData ? *eventData : own;
    // The deselect handler runs while the old object is still the selected one; the select handler
    // already sees the new one. Passing null only deselects.
    ExecuteEvents::Execute<IDeselectHandler>(current.get(), e, &IDeselectHandler::OnDeselect);
    _selected = Ref<GameObject>(selected);
    ExecuteEvents::Execute<ISelectHandler>(selected, e, &ISelectHandler::OnSelect);
    _selecting = false;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    // A copy: a raycaster's code must not change the list under the loop.
    std::vector<Ref<BaseRaycaster>> raycasters;
    for (BaseRaycaster* r : BaseRaycaster::All()) raycasters.emplace_back(r);
    for (auto& r : raycasters)
        if (auto strong = r.Lock(); strong && strong->IsActive()) strong->Raycast(eventData, results);
    std::stable_sort(results.begin(), results.end(), DrawsAbove);
}

void EventSystem::Process() {
    if (!_enabled) return;
    // Root rects follow a screen that changed since the last canvas update.
    auto canvases = Canvas::AllCanvases();
    for (Canvas* c : std::vector<Canvas*>(canvases.begin(), canvases.end())) c->UpdateRootRect();
    _processing = true;
    try {
        // Touches take precedence: in a frame with any touch the mouse is not processed.
        if (Input::TouchCount() > 0)
            ProcessTouches();
        else if (Input::MousePresent())
            ProcessMouse();
    } catch (...) {
        // Left set, the flag would make a later SetEnabled(false) skip dropping the pointers.
        _processing = false;
        throw;
    }
    _processing = false;
    // Carries out the dropping that SetEnabled put off when a handler disabled the system.
    if (!_enabled) DropAllPointers();
}

// `created` tells the caller that there is no earlier position, so it can start with a zero delta.
PointerEventData& EventSystem::PointerData(int pointerId, bool& created) {
    auto [it, inserted] = _pointers.try_emplace(pointerId);
    created = inserted;
    if (inserted) it->second.pointerId = pointerId;
    return it->second;
}

void EventSystem::Raycast(PointerEventData& pointer) {
    RaycastAll(pointer, _hits);
    // Cleared first, so that a pointer over nothing does not keep last frame's hit.
    pointer.pointerCurrentRaycast.Clear();
    for (auto& hit : _hits)
        if (hit.IsValid()) {
            pointer.pointerCurrentRaycast = hit;
            break;
        }
}

void EventSystem::ProcessTouches() {
    const std::vector<Input::Touch> touches(Input::Touches().begin(), Input::Touches().end());
    for (const auto& touch : touches) {
        // A handler of an earlier touch may have disabled the system.
        if (!_enabled) return;
        bool created = false;
        PointerEventData& p = PointerData(touch.fingerId, created);
        p.used = false;
        // A finger seen for the first time counts as pressed even without a Began phase, for
        // example if the system was enabled while it was already down.
        const bool pressed = created || touch.phase == Input::TouchPhase::Began;
        const bool released =
            touch.phase == Input::TouchPhase::Ended || touch.phase == Input::TouchPhase::Canceled;
        if (created) p.position = touch.position;
        // Must be computed before the position is overwritten on the next line.
        p.delta = pressed ? Vector2::Zero() : touch.position - p.position;
        p.position = touch.position;
        p.button = InputButton::Left;
        // With no object under it, a cancelled touch still sends pointer up, but finds no click
        // handler or drop target.
        if (touch.phase == Input::TouchPhase::Canceled)
            p.pointerCurrentRaycast.Clear();
        else
            Raycast(p);
        // Both flags can be true for a touch that is first seen as it ends; it then gets its press
        // and release in this one call.
        ProcessPress(p, pressed, released, true);
        if (!released) {
            ProcessMove(p);
            ProcessDrag(p);
        } else {
            // Hover was already cleared by the release. The next touch with this id starts from a
            // new entry.
            _pointers.erase(touch.fingerId);
        }
    }
}

void EventSystem::ProcessMouse() {
    const Vector2 position{Input::MousePosition().x, Input::MousePosition().y};
    const Vector2 scroll = Input::MouseScrollDelta();
    RaycastResult leftHit;
    for (int button = 0; button < 3; ++button) {
        if (!_enabled) return;
        // Ids count down from the left button's, giving each button its own entry and so its own
        // press and drag state.
        const int id = kMouseLeftId - button;
        bool created = false;
        PointerEventData& p = PointerData(id, created);
        p.used = false;
        if (created) p.position = position;
        p.delta = position - p.position;
        p.position = position;
        p.scrollDelta = scroll;
        p.button = static_cast<InputButton>(button);
        // The buttons share one position, so a single raycast serves all three.
        if (button == 0) {
            Raycast(p);
            leftHit = p.pointerCurrentRaycast;
        } else {
            p.pointerCurrentRaycast = leftHit;
        }
        ProcessPress(p, Input::GetMouseButtonDown(button), Input::GetMouseButtonUp(button), false);
        // Only the left pointer tracks hover; otherwise objects would get enter and exit once per
        // button.
        if (button == 0) ProcessMove(p);
        ProcessDrag(p);
    }
    if (scroll.SqrMagnitude() > 0) {
        auto& left = _pointers[kMouseLeftId];
        auto target = left.pointerCurrentRaycast.gameObject.Lock();
        GameObject* handler = ExecuteEvents::GetEventHandler<IScrollHandler>(target.get());
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(handler, left, &IScrollHandler::OnScroll);
    }
}

void EventSystem::ProcessPress(PointerEventData& p, bool pressed, bool released, bool isTouch) {
    // The strong reference keeps the object alive while handlers run, since the raw pointer below
    // is used to the end.
    auto over = p.pointerCurrentRaycast.gameObject.Lock();
    GameObject* currentOverGo = over.get();

    if (pressed) {
        p.eligibleForClick = true;
        p.delta = Vector2::Zero();
        p.dragging = false;
        // Set before the potential-drag event, so that its handler can turn the threshold off for
        // this press.
        p.useDragThreshold = true;
        p.pressPosition = p.position;
        p.pointerPressRaycast = p.pointerCurrentRaycast;
        // Comes before the pointer-down handlers, so a selection made by one of them is not
        // cleared again.
        DeselectIfSelectionChanged(currentOverGo, p);
        // A finger has no hover before it lands, so the enter events go out just ahead of pointer
        // down.
        if (isTouch && p.pointerEnter.Lock().get() != currentOverGo)
            HandlePointerExitAndEnter(p, currentOverGo);

        GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            currentOverGo, p, &IPointerDownHandler::OnPointerDown);
        GameObject* newClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
        // An object that handles only clicks still becomes the pressed one, which multi-click
        // counting relies on.
        if (!newPressed) newPressed = newClick;

        const auto now = static_cast<float>(_loop.State().unscaledTime);
        // Reads lastPress before SetPointerPress replaces it. Separate presses of one object at
        // 1.0, 1.2 and 1.6 seconds count 1, 2, 1, because the last gap of 0.4 is too long.
        if (newPressed && newPressed == p.lastPress.Lock().get() && now - p.clickTime < kMultiClickSeconds)
            ++p.clickCount;
        else
            p.clickCount = 1;
        SetPointerPress(p, newPressed);
        p.rawPointerPress = Ref<GameObject>(currentOverGo);
        p.pointerClick = Ref<GameObject>(newClick);
        p.clickTime = now;

        // The drag target is fixed at the press and stays the same wherever the pointer moves.
        p.pointerDrag = Ref<GameObject>(ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo));
        if (auto drag = p.pointerDrag.Lock())
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                drag.get(), p, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }

    if (released) {
        auto press = p.pointerPress.Lock();
        ExecuteEvents::Execute<IPointerUpHandler>(press.get(), p, &IPointerUpHandler::OnPointerUp);
        // The click needs the same handler at press and release. Pressing a button's label and
        // releasing on its icon can click, if both lead to the button.
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
        auto click = p.pointerClick.Lock();
        if (click && click.get() == clickHandler && p.eligibleForClick)
            ExecuteEvents::Execute<IPointerClickHandler>(click.get(), p,
                                                         &IPointerClickHandler::OnPointerClick);
        auto drag = p.pointerDrag.Lock();
        // The drop goes out before end drag, while pointerDrag and the press state are still set.
        if (drag && p.dragging)
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(currentOverGo, p, &IDropHandler::OnDrop);

        p.eligibleForClick = false;
        SetPointerPress(p, nullptr);
        p.rawPointerPress = nullptr;
        p.pointerClick = nullptr;
        // `dragging` is cleared only after this event, so the handler still sees it as true.
        if (drag && p.dragging)
            ExecuteEvents::Execute<IEndDragHandler>(drag.get(), p, &IEndDragHandler::OnEndDrag);
        p.dragging = false;
        p.pointerDrag = nullptr;

        if (isTouch) {
            // A lifted finger hovers nothing.
            HandlePointerExitAndEnter(p, nullptr);
        } else if (p.pointerId == kMouseLeftId && currentOverGo != p.pointerEnter.Lock().get()) {
            // Leaving everything before entering again sends exit and enter to shared ancestors
            // too, which a direct move would skip.
            HandlePointerExitAndEnter(p, nullptr);
            HandlePointerExitAndEnter(p, currentOverGo);
        }
    }
}

void EventSystem::ProcessMove(PointerEventData& p) {
    auto target = p.pointerCurrentRaycast.gameObject.Lock();
    HandlePointerExitAndEnter(p, target.get());
}

void EventSystem::ProcessDrag(PointerEventData& p) {
    auto drag = p.pointerDrag.Lock();
    if (!p.IsPointerMoving() || !drag) return;
    if (!p.dragging && ShouldStartDrag(p.pressPosition, p.position, static_cast<float>(_dragThreshold),
                                       p.useDragThreshold)) {
        // Sent once, just before the first drag event of the same frame.
        ExecuteEvents::Execute<IBeginDragHandler>(drag.get(), p, &IBeginDragHandler::OnBeginDrag);
        p.dragging = true;
    }
    if (!p.dragging) return;
    // A drag cancels the press of another object (a button inside a scroll view).
    auto press = p.pointerPress.Lock();
    // If the pressed and dragged object are the same, the press stays and can still end in a
    // click.
    if (press.get() != drag.get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(press.get(), p, &IPointerUpHandler::OnPointerUp);
        p.eligibleForClick = false;
        SetPointerPress(p, nullptr);
        p.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(drag.get(), p, &IDragHandler::OnDrag);
}

// Moving from A to B under a common panel sends exit to A and enter to B, while the panel, still
// hovered, gets neither.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& p, GameObject* newEnterTarget) {
    auto enter = p.pointerEnter.Lock();
    if (!newEnterTarget || !enter) {
        // Exits follow the recorded list, not the parent chain, because the entered object may be
        // destroyed and its parents no longer reachable from it. Objects that are gone are
        // skipped.
        auto hovered = std::move(p.hovered);
        p.hovered.clear();
        for (auto& h : hovered)
            if (auto o = h.Lock())
                ExecuteEvents::Execute<IPointerExitHandler>(o.get(), p, &IPointerExitHandler::OnPointerExit);
        if (!newEnterTarget) {
            p.pointerEnter = nullptr;
            return;
        }
        enter.reset();
    }
    if (enter.get() == newEnterTarget) return;

    // Null when nothing was entered before; the whole chain up to the top then gets enter events.
    GameObject* commonRoot = FindCommonRoot(enter.get(), newEnterTarget);
    // Strong chains: handlers may destroy objects of them.
    auto chain = [commonRoot](GameObject* from) {
        std::vector<std::shared_ptr<GameObject>> objects;
        for (GameObject* o = from; o && o != commonRoot; o = ParentObject(*o))
            objects.push_back(std::static_pointer_cast<GameObject>(o->shared_from_this()));
        return objects;
    };
    for (auto& o : chain(enter.get())) {
        ExecuteEvents::Execute<IPointerExitHandler>(o.get(), p, &IPointerExitHandler::OnPointerExit);
        std::erase_if(p.hovered, [&o](const Ref<GameObject>& h) { return h.Lock() == o; });
    }
    // Set between the exits and the enters, so enter handlers already see the new target.
    p.pointerEnter = Ref<GameObject>(newEnterTarget);
    // Innermost first, so that exits go from the innermost object outwards.
    std::size_t at = 0;
    for (auto& o : chain(newEnterTarget)) {
        ExecuteEvents::Execute<IPointerEnterHandler>(o.get(), p, &IPointerEnterHandler::OnPointerEnter);
        // New objects go in front of the ancestors that stay hovered: with [Panel] in the list,
        // entering B and then its parent C gives [B, C, Panel].
        p.hovered.insert(p.hovered.begin() + static_cast<std::ptrdiff_t>(at++), Ref<GameObject>(o.get()));
    }
}

void EventSystem::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& eventData) {
    GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    // Pressing a child of the selected object can resolve to that object and keep the selection.
    // Pressing elsewhere clears it; selecting the new object is left to its handlers.
    if (selectHandler != _selected.Lock().get()) SetSelectedGameObject(nullptr, &eventData);
}

}  // namespace Engine::UI
