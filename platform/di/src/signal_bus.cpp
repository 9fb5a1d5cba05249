/*
 * Chains signal buses so that a lookup starts at the nearest bus and walks up through its parents.
 * A bus holds its own declarations strongly and keeps weak notes of foreign ones, so that
 * LateDispose can remove from them what was attached through this bus. SignalBusInstaller gives a
 * container a local bus linked to the one it inherits.
 */
#include "di/signal_bus.h"

#include <algorithm>

#include "di/container.h"
#include "engine/log.h"

namespace Di {

SignalBus::SignalBus(std::shared_ptr<SignalBus> parent) : _parent(std::move(parent)) {}

SignalBus::~SignalBus() {
    LateDispose();
}

const std::shared_ptr<SignalBus::DeclarationBase>* SignalBus::Find(TypeKey key) const {
    for (const SignalBus* bus = this; bus; bus = bus->_parent.get()) {
        auto found = bus->_declarations.find(key.tag);
        if (found != bus->_declarations.end()) return &found->second;
    }
    return nullptr;
}

void SignalBus::Remember(const std::shared_ptr<DeclarationBase>& declaration) {
    // Own declarations need no note, because LateDispose drops them together with the map.
    for (const auto& [tag, mine] : _declarations)
        if (mine == declaration) return;
    bool known = std::any_of(_foreign.begin(), _foreign.end(), [&](const std::weak_ptr<DeclarationBase>& d) {
        return d.lock() == declaration;
    });
    if (!known) _foreign.push_back(declaration);
}

void SignalBus::LateDispose() {
    for (auto& declaration : _foreign)
        if (auto alive = declaration.lock()) alive->RemoveVia(this);
    _foreign.clear();
    _declarations.clear();
}

void SignalBus::ThrowUndeclared(std::string_view action, const std::string& name) {
    throw SignalException(std::string(action) + " undeclared signal '" + name + "'");
}

void SignalBus::WarnNoSubscribers(const SignalDeclaration& declaration) {
    Engine::Debug::LogWarning(
        "Fired signal '" + declaration.Name() +
        "' but nothing is subscribed to it; declare it with OptionalSubscriber() when that is "
        "expected");
}

void SignalBusInstaller::Install(Container& container) {
    if (container.HasLocalBinding<SignalBus>())
        throw DiException("Di::SignalBusInstaller is installed twice in one container");
    // Must come before the Bind below: at this point the lookup can only find an inherited bus, or
    // null when there is none, which makes the new bus the top of its chain.
    auto parent = container.TryResolve<SignalBus>();
    container.Bind<SignalBus>()
        .FromMethod([parent] { return std::make_shared<SignalBus>(parent); })
        .AsSingle()
        .NonLazy();
}

}  // namespace Di
