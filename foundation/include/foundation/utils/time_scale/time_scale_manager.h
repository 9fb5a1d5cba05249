#pragma once
// One container's time scale. Its effective scale is its own scale times the effective scale of
// the nearest manager in the parent containers, and every change travels down through the change
// events: a manager listens to its parent's event from Initialize to Dispose and passes each new
// parent scale on, multiplied by its own. Events fire on every set, also with an unchanged value.
// Scale values are taken as they are (no validation).
#include <memory>

#include "async/task.h"
#include "di/injection.h"
#include "di/lifecycle.h"
#include "engine/disposable.h"
#include "foundation/utils/events.h"

namespace Di {
class Container;
}

namespace Utils::TimeScale {

class TimeScaleManager final : public Di::IInitializable, public System::IDisposable {
  public:
    using Interfaces = Di::Interfaces<Di::IInitializable, System::IDisposable>;

    // Finds the parent manager in the parent containers of `diContainer` (the container being
    // built) and takes its current effective scale; fires nothing.
    explicit TimeScaleManager(Di::Container& diContainer, float initialTimeScale = 1);

    // Effective scale.
    float TimeScale() const { return _timeScale * _parentTimeScale; }
    // Receives the new effective scale.
    Utils::Events::Event<float>& OnTimeScaleChange() { return _onTimeScaleChange; }

    void SetTimeScale(float timeScale);
    // Saves the own scale and sets it to 0.
    Async::Task<void> Pause();
    // Sets the own scale saved by the last Pause (0 before any Pause).
    Async::Task<void> Resume();

    void Initialize() override;
    void Dispose() override;

  private:
    void HandleParentTimeScaleChange(float parentTimeScale);

    const std::shared_ptr<TimeScaleManager> _parentTimeScaleManager;
    float _parentTimeScale = 1;
    float _timeScale = 1;
    float _timeScaleBeforePause = 0;
    Utils::Events::InvokableEvent<float> _onTimeScaleChange;
};

}  // namespace Utils::TimeScale
