/*
 * Time scales that multiply down a chain of containers. A manager combines its own scale with the
 * last one received from its parent and announces the product; a parent's change is passed on to
 * the manager's own listeners in the same way. Initialize starts listening to the parent and
 * Dispose ends it. The installer binds one manager per installed container and forwards later
 * changes to it.
 */
#include "foundation/utils/time_scale/time_scale_manager.h"

#include "di/container.h"
#include "engine/exceptions.h"
#include "foundation/utils/time_scale/time_scale_installer.h"

namespace Utils::TimeScale {

namespace {
std::shared_ptr<TimeScaleManager> ParentManager(Di::Container& container) {
    // Starts at the parent container, since the container itself would be asked for the manager
    // now being built.
    Di::Container* parent = container.Parent();
    return parent ? parent->TryResolve<TimeScaleManager>() : nullptr;
}
}  // namespace

TimeScaleManager::TimeScaleManager(Di::Container& diContainer, float initialTimeScale)
    : _parentTimeScaleManager(ParentManager(diContainer)) {
    if (_parentTimeScaleManager) _parentTimeScale = _parentTimeScaleManager->TimeScale();
    _timeScale = initialTimeScale;
}

void TimeScaleManager::SetTimeScale(float timeScale) {
    _timeScale = timeScale;
    // Listeners get the combined scale: 0.5 here under a parent at 0.5 is announced as 0.25.
    _onTimeScaleChange.Invoke(_parentTimeScale * timeScale);
}

Async::Task<void> TimeScaleManager::Pause() {
    // Saves this manager's own scale only, so a parent's change during the pause still counts
    // after Resume.
    _timeScaleBeforePause = _timeScale;
    SetTimeScale(0);
    return Async::Task<void>::CompletedTask();
}

Async::Task<void> TimeScaleManager::Resume() {
    SetTimeScale(_timeScaleBeforePause);
    return Async::Task<void>::CompletedTask();
}

void TimeScaleManager::Initialize() {
    if (_parentTimeScaleManager)
        _parentTimeScaleManager->OnTimeScaleChange().AddListener(
            {this, &TimeScaleManager::HandleParentTimeScaleChange});
}

void TimeScaleManager::Dispose() {
    if (_parentTimeScaleManager)
        _parentTimeScaleManager->OnTimeScaleChange().RemoveListener(
            {this, &TimeScaleManager::HandleParentTimeScaleChange});
}

void TimeScaleManager::HandleParentTimeScaleChange(float parentTimeScale) {
    _parentTimeScale = parentTimeScale;
    _onTimeScaleChange.Invoke(_timeScale * parentTimeScale);
}

// ---- installer

void TimeScaleInstaller::InstallBindings(Di::Container& container) {
    _container = container.shared_from_this();
    // Forgets a manager resolved from an earlier container.
    _manager.reset();
    // Copied so that the factory does not depend on the installer's lifetime.
    const float initialTimeScale = _initialTimeScale;
    container.BindInterfacesAndSelfTo<TimeScaleManager>()
        .FromMethod([initialTimeScale](Di::Container& owner) {
            return std::make_shared<TimeScaleManager>(owner, initialTimeScale);
        })
        .AsSingle()
        .NonLazy();
}

void TimeScaleInstaller::UpdateTimeScale(float timeScale) {
    if (!_manager) {
        auto container = _container.lock();
        if (!container)
            throw System::InvalidOperationException(
                "TimeScaleInstaller.UpdateTimeScale: the installer has no container (not installed, or "
                "disposed)");
        _manager = container->Resolve<TimeScaleManager>();
    }
    _manager->SetTimeScale(timeScale);
}

}  // namespace Utils::TimeScale
