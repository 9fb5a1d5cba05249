#pragma once
// Delivery of an event to the handlers of a kind on an object: every component of the object
// that implements the handler and is enabled (a behaviour must be active and enabled) receives
// it, in component order. A handler's exception is logged and does not stop the others.
#include <exception>
#include <memory>
#include <vector>

#include "engine/log.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"

namespace Engine::UI::ExecuteEvents {

namespace detail {
inline bool Receives(Component& component) {
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    return behaviour ? behaviour->IsActiveAndEnabled() : !component.IsDestroyed();
}
}  // namespace detail

template <class Handler>
bool CanHandleEvent(const GameObject& object) {
    for (const auto& c : object.Components())
        if (dynamic_cast<Handler*>(c.get()) && detail::Receives(*c)) return true;
    return false;
}

// The object itself or its nearest ancestor that can handle the event; null when none can.
template <class Handler>
GameObject* GetEventHandler(GameObject* root) {
    for (GameObject* o = root; o;) {
        if (o->IsDestroyed()) return nullptr;
        if (CanHandleEvent<Handler>(*o)) return o;
        auto parent = o->Transform().Parent();
        o = parent ? &parent->GameObject() : nullptr;
    }
    return nullptr;
}

// Sends the event to the handlers on `target`; true when there was one.
template <class Handler, class Data>
bool Execute(GameObject* target, Data& data, void (Handler::*method)(Data&)) {
    if (!target || target->IsDestroyed()) return false;
    std::vector<std::shared_ptr<Component>> components = target->Components();
    bool handled = false;
    for (auto& c : components) {
        auto* handler = dynamic_cast<Handler*>(c.get());
        if (!handler || !detail::Receives(*c)) continue;
        handled = true;
        try {
            (handler->*method)(data);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    return handled;
}

// Sends the event to the first object from `root` upwards that handles it, or to none when the
// event is used first; returns the object that handled it.
template <class Handler, class Data>
GameObject* ExecuteHierarchy(GameObject* root, Data& data, void (Handler::*method)(Data&)) {
    for (GameObject* o = root; o;) {
        if (o->IsDestroyed()) return nullptr;
        std::shared_ptr<GameObject> keep = std::static_pointer_cast<GameObject>(o->shared_from_this());
        if (Execute<Handler>(o, data, method)) return o;
        if (data.used) return nullptr;
        if (o->IsDestroyed()) return nullptr;
        auto parent = o->Transform().Parent();
        o = parent ? &parent->GameObject() : nullptr;
    }
    return nullptr;
}

}  // namespace Engine::UI::ExecuteEvents
