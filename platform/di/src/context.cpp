/*
 * Builds one dependency container from queued registrations and controls when it is torn down. The
 * Add methods only store work; Install replays it as plain bindings, then installers, then late
 * bindings, and Initialize starts the container afterwards. Compose runs both steps in a row,
 * while a caller that needs work done between them calls them separately.
 */
#include "di/context.h"

#include "di/signal_bus.h"

namespace Di {

Context::Context(std::string name, std::shared_ptr<Di::Container> parent)
    : _name(std::move(name)), _container(parent ? parent->CreateSubContainer() : Di::Container::Create()) {}

Context::~Context() {
    Dispose();
}

Context& Context::AddInstaller(std::shared_ptr<Installer> installer) {
    if (!installer) throw System::ArgumentNullException("Context '" + _name + "': null installer");
    _installers.push_back(std::move(installer));
    return *this;
}

Context& Context::AddBindings(std::function<void(Di::Container&)> bindings) {
    if (bindings) _bindings.push_back(std::move(bindings));
    return *this;
}

Context& Context::AddLateBindings(std::function<void(Di::Container&)> bindings) {
    if (bindings) _lateBindings.push_back(std::move(bindings));
    return *this;
}

void Context::Compose() {
    Install();
    Initialize();
}

void Context::Install() {
    if (_composed) throw DiException("Context '" + _name + "' is already composed");
    if (_container->IsDisposed()) throw DiException("Context '" + _name + "' was disposed");
    // Set before any binding runs, so an installer that throws still leaves this context unable to
    // install a second time.
    _composed = true;
    _tickManager = std::make_shared<Di::TickManager>();
    _container->Bind<Di::TickManager>().FromInstance(_tickManager);
    // Checked before this context's own bindings run: a child that inherits a bus gets a local one
    // chained to it.
    if (_container->Parent() && _container->HasBinding<SignalBus>()) SignalBusInstaller::Install(*_container);
    for (auto& bindings : _bindings) bindings(*_container);
    for (auto& installer : _installers) _container->Install(*installer);
    for (auto& bindings : _lateBindings) bindings(*_container);
}

void Context::Initialize() {
    if (!_composed) throw DiException("Context '" + _name + "' is initialised before it is installed");
    _container->Initialize();
}

void Context::Dispose() {
    _container->Dispose();
    if (_tickManager) _tickManager->Dispose();
}

}  // namespace Di
