/*
 * Declares the expiry signal and binds the timers service, which fires it, as a single instance
 * under its own type and interfaces.
 */
#include "foundation/services/timers/timers_service_installer.h"

#include "foundation/services/timers/timer_expired_signal.h"
#include "foundation/services/timers/timers_service.h"

namespace Services::Timers {

void TimersServiceInstaller::InstallBindings(Di::Container& container) {
    container.DeclareSignal<TimerExpiredSignal>();
    container.BindInterfacesAndSelfTo<TimersService>().AsSingle();
}

}  // namespace Services::Timers
