/*
 * Switches environments by showing one room object and hiding the others, and records the
 * activations on a stack of indices. The switcher opens its default environment while it is being
 * constructed, so resolving it already changes the scene. The installers build it in a
 * sub-container of its own and bind a UI event system.
 */
#include "pet/environment/environment_switcher.h"

#include <string>

#include "di/container.h"
#include "engine/exceptions.h"
#include "pet/environment/environment_switcher_installer.h"
#include "pet/environment/event_system_installer.h"

namespace Game::Environment {

// Both arguments may be null. A missing list counts as an empty one, which makes the activation
// below throw, and a missing default means Room.
EnvironmentSwitcher::EnvironmentSwitcher(std::shared_ptr<std::vector<EnvironmentEntry>> environments,
                                         std::shared_ptr<Environment> defaultEnvironment)
    : _environments(environments ? *environments : std::vector<EnvironmentEntry>{}),
      _defaultEnvironment(defaultEnvironment ? *defaultEnvironment : Environment::Room) {
    // emplace keeps the first entry when two share an id, so a later duplicate cannot be reached
    // by its id.
    for (std::size_t i = 0; i < _environments.size(); ++i)
        _environmentsIdxMapping.emplace(_environments[i].id, i);
    ActivateEnvironment(_defaultEnvironment);
}

void EnvironmentSwitcher::ActivateEnvironment(Environment env) {
    auto found = _environmentsIdxMapping.find(env);
    // The lookup comes before the changes, so an unknown environment throws with the rooms and the
    // stack untouched.
    if (found == _environmentsIdxMapping.end())
        throw System::ArgumentException("There is no room " + std::to_string(static_cast<int>(env)) +
                                        " in the environment switcher");
    for (std::size_t i = 0; i < _environments.size(); ++i)
        if (auto room = _environments[i].gameObject.Lock()) room->SetActive(i == found->second);
    _environmentsStack.push(found->second);
}

void EnvironmentSwitcher::DeactivateEnvironment() {
    if (_environmentsStack.empty()) return;
    if (auto room = _environments[_environmentsStack.top()].gameObject.Lock()) room->SetActive(false);
    _environmentsStack.pop();
}

std::vector<std::size_t> EnvironmentSwitcher::Stack() const {
    auto copy = _environmentsStack;
    std::vector<std::size_t> indices(copy.size());
    // A stack can be read only from its top, so a copy is emptied while the list is filled from
    // its end; index 0 is the oldest activation.
    for (auto i = indices.size(); i-- > 0; copy.pop()) indices[i] = copy.top();
    return indices;
}

void EnvironmentSwitcherInstaller::InstallBindings(Di::Container& container) {
    container.Bind<IEnvironmentSwitcher>()
        .FromMethod(
            [environments = _environments, defaultEnvironment = _defaultEnvironment](Di::Container& owner) {
                // The list and the default are bound in a sub-container to keep them out of the
                // owner's own bindings.
                auto sub = owner.CreateSubContainer();
                sub->Bind<std::vector<EnvironmentEntry>>().FromValue(environments);
                sub->Bind<Environment>().FromValue(defaultEnvironment);
                sub->BindInterfacesAndSelfTo<EnvironmentSwitcher>().AsSingle();
                return sub->Resolve<IEnvironmentSwitcher>();
            })
        .AsSingle()
        .NonLazy();
}

void EventSystemInstaller::InstallBindings(Di::Container& container) {
    auto* eventSystem = _eventSystem ? _eventSystem : Engine::UI::EventSystem::Current();
    if (!eventSystem) throw System::InvalidOperationException("There is no UI event system to bind");
    // An aliasing pointer with an empty owner carries the address but owns nothing, so dropping
    // the binding does not delete the event system.
    container.Bind<Engine::UI::EventSystem>().FromInstance(
        std::shared_ptr<Engine::UI::EventSystem>(std::shared_ptr<void>(), eventSystem));
}

}  // namespace Game::Environment
