#pragma once
// Binds the UI event system in the scene's container, for the pet's touch handling (is a finger
// over the UI?). The event system belongs to the engine's world, which outlives every scene; the
// binding does not own it.
#include "di/installer.h"
#include "engine/objects/component.h"
#include "engine/ui/event_system.h"

namespace Game::Environment {

class EventSystemInstaller : public Engine::Behaviour, public Di::Installer {
  public:
    // Null: the current loop's event system.
    explicit EventSystemInstaller(Engine::UI::EventSystem* eventSystem = nullptr)
        : _eventSystem(eventSystem) {}

    void InstallBindings(Di::Container& container) override;

  private:
    Engine::UI::EventSystem* _eventSystem;
};

}  // namespace Game::Environment
