#pragma once
#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"

namespace Game::Environment {

// The pet's rooms.
enum class Environment : int { Room = 0, MakeupRoom = 1, DressRoom = 2, FinalRoom = 3 };

// A room and its scene object.
struct EnvironmentEntry {
    Environment id = Environment::Room;
    Engine::Ref<Engine::GameObject> gameObject;
};

}  // namespace Game::Environment
