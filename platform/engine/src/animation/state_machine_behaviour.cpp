/*
 * Keeps a process-wide table from behaviour names to the factories that make them, so that
 * controllers can refer to behaviours by name.
 */
#include "engine/animation/state_machine_behaviour.h"

#include <map>

namespace Engine {

namespace {
// The table is built on first use, so static initialisers elsewhere can register in any order.
std::map<std::string, StateMachineBehaviour::Factory, std::less<>>& Factories() {
    static std::map<std::string, StateMachineBehaviour::Factory, std::less<>> factories;
    return factories;
}
}  // namespace

void StateMachineBehaviour::Register(const std::string& name, Factory factory) {
    // Registering a name again replaces its factory.
    Factories()[name] = std::move(factory);
}

bool StateMachineBehaviour::IsRegistered(const std::string& name) {
    return Factories().contains(name);
}

// Gives null for an unknown name.
std::shared_ptr<StateMachineBehaviour> StateMachineBehaviour::Create(const std::string& name) {
    auto it = Factories().find(name);
    return it == Factories().end() ? nullptr : it->second();
}

}  // namespace Engine
