#pragma once
// The single instance of a bridge component, on a persistent root object the plugin's messages
// address by name; made when there is none (again after it was destroyed).
#include <string>
#include <string_view>

#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"
#include "engine/objects/scene_registry.h"

namespace Services::TextSpeech {

// True when the instance was made now.
template <class T>
bool EnsurePersistentInstance(Engine::Ref<T>& instance, std::string_view objectName) {
    if (instance) return false;
    auto object = Engine::GameObject::Create(std::string(objectName));
    Engine::SceneRegistry::RequireCurrent().DontDestroyOnLoad(*object);
    instance = object->template AddComponent<T>();
    return true;
}

}  // namespace Services::TextSpeech
