#pragma once
// Whether the testers' tools (debug panels, the ad SDK's debug menu) may open on this device:
// always in debug builds; in release builds only once a grown-up has passed the parents' check and
// turned the hidden developer switch on. Remote configuration can keep a tool closed, never open
// one.
//
//     if (!developerTools->IsAllowed()) return;
#include "async/task.h"
#include "foundation/utils/events.h"

namespace Utils::DeveloperTools {

enum class BuildKind { Debug, Release };

// The kind of the build this was compiled in.
constexpr BuildKind ThisBuild() {
#ifdef NDEBUG
    return BuildKind::Release;
#else
    return BuildKind::Debug;
#endif
}

class IDeveloperTools {
  public:
    virtual ~IDeveloperTools() = default;

    virtual bool IsAllowed() const = 0;
    // Raised with the new answer when the switch changes it.
    virtual Utils::Events::Event<bool>& OnAllowedChange() = 0;
    // The hidden entry: asks for the parents' check and turns the switch on when it is passed. The
    // answer of IsAllowed afterwards.
    virtual Async::Task<bool> RequestAccess() = 0;
    // Turns the switch off (debug builds stay allowed).
    virtual void TurnOff() = 0;
};

}  // namespace Utils::DeveloperTools
