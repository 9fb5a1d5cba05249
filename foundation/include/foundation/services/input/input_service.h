/*
 * Lets several listeners share one source of pointer samples, where the provider itself has just
 * one replaceable handler per kind of sample. Listeners register with the service, which keeps a
 * separate list for each kind, so adding or removing one leaves the provider's slots alone.
 * Samples reach listeners by const reference, so one that needs a sample later should copy it.
 */
#pragma once
// Hands pointer samples from the bound events provider to down, move and up listeners.
#include <memory>

#include "di/container.h"
#include "di/installer.h"
#include "engine/delegate.h"
#include "engine/listener_list.h"
#include "foundation/services/input/input_events_provider.h"

namespace Services::Input {

using PointerListener = Engine::Delegate<void(const InputPointer&)>;

// Registration takes no pointer id, so a listener that follows one finger has to compare
// InputPointer::Id itself.
class IInputService {
  public:
    virtual ~IInputService() = default;
    virtual void AddPointerDownListener(PointerListener listener) = 0;
    virtual void RemovePointerDownListener(const PointerListener& listener) = 0;
    virtual void AddPointerMoveListener(PointerListener listener) = 0;
    virtual void RemovePointerMoveListener(const PointerListener& listener) = 0;
    virtual void AddPointerUpListener(PointerListener listener) = 0;
    virtual void RemovePointerUpListener(const PointerListener& listener) = 0;
};

class InputService final : public IInputService {
  public:
    using Interfaces = Di::Interfaces<IInputService>;
    using Inject = Di::Args<IInputEventsProvider>;
    explicit InputService(std::shared_ptr<IInputEventsProvider> provider);

    void AddPointerDownListener(PointerListener listener) override { _down.Add(std::move(listener)); }
    // Touches the down list only: a listener also added for move or up stays registered there
    // until removed from each.
    void RemovePointerDownListener(const PointerListener& listener) override { _down.Remove(listener); }
    void AddPointerMoveListener(PointerListener listener) override { _move.Add(std::move(listener)); }
    void RemovePointerMoveListener(const PointerListener& listener) override { _move.Remove(listener); }
    void AddPointerUpListener(PointerListener listener) override { _up.Add(std::move(listener)); }
    void RemovePointerUpListener(const PointerListener& listener) override { _up.Remove(listener); }

  private:
    // Shared ownership keeps the provider alive for as long as the service exists.
    std::shared_ptr<IInputEventsProvider> _provider;
    Engine::ListenerList<void(const InputPointer&)> _down, _move, _up;
};

class InputServiceInstaller final : public Di::Installer {
  public:
    // InputService takes an IInputEventsProvider through Inject, so the container needs one to
    // make the service.
    void InstallBindings(Di::Container& container) override;
    // The alternative source; not used by InstallBindings.
    static void BindMouseInputProvider(Di::Container& container);
};

}  // namespace Services::Input
