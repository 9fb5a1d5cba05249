#pragma once
// The base of every screen: a component on an object of its own (which also carries the screen's
// canvas and rect transform), created by a navigator from a screen template and driven through
// four lifecycle steps.
//
// Lifecycle contract: a navigator calls a step and waits for its callback before it takes the
// next step of its chain; it never times out. An override runs its transition and then invokes
// `onComplete` exactly once when present, normally by calling the base step with it. The base
// steps complete at once, so a screen that overrides nothing passes a whole chain within the call
// that started it. None of the steps shows or hides the screen's object.
//
// Data binders: BindData adds one; while `_isDataBindersEnabled` (true from construction, switched
// by OnBecameActive / OnBecameInactive) the screen polls them in the late update, in the order
// they were added.
//
// Parameters arrive only through a context decorator (see navigation_types.h): a screen reads them
// in Inject, optionally and with a default when nothing was bound. Overrides of Inject call the
// base. Flows of a screen pass DestroyCancellationToken() to their waits and start by taking a
// strong reference (Engine::StrongRef(this)).
#include <memory>
#include <vector>

#include "di/scene_loader.h"
#include "engine/objects/component.h"
#include "ui/navigation/data_binder.h"
#include "ui/navigation/navigation_types.h"

namespace Zorbin::Navigation {

template <class TBaseScreen>
class BaseScreensInstancesManager;

class BaseScreen : public Engine::Behaviour, public Di::IInjectable {
  public:
    // Set on the screen's template; a released poolable instance stays, deactivated, for reuse.
    bool IsPoolable() const noexcept { return _isPoolable; }

    virtual void OnAppear(Action onComplete);
    virtual void OnDisappear(Action onComplete);
    // Completes, then switches the binders on.
    virtual void OnBecameActive(Action onComplete);
    // Completes, then switches the binders off.
    virtual void OnBecameInactive(Action onComplete);

    // The binder pushes the current value into the view at once (also on an inactive screen).
    // Adding a binder from inside one of this screen's binder functions fails.
    template <class T>
    void BindData(typename DataBinder<T>::Getter getter, typename DataBinder<T>::Setter setter,
                  typename DataBinder<T>::Comparator comparator) {
        ThrowIfPollingBinders();
        _dataBinders.push_back(
            std::make_unique<DataBinder<T>>(std::move(getter), std::move(setter), std::move(comparator)));
    }
    // Updates the view whenever the value differs from the last one seen.
    template <class T>
    void BindData(typename DataBinder<T>::Getter getter, typename DataBinder<T>::Setter setter) {
        BindData<T>(std::move(getter), std::move(setter), [](const T& a, const T& b) { return !(a == b); });
    }

    void Inject(Di::Container&) override {}

    bool IsDataBindersEnabled() const noexcept { return _isDataBindersEnabled; }

  protected:
    // Polls the binders; a binder's failure ends the step for this frame.
    void LateUpdate() override;

    bool _isDataBindersEnabled = true;

  private:
    template <class TBaseScreen>
    friend class BaseScreensInstancesManager;

    void ThrowIfPollingBinders() const;

    bool _isPoolable = false;
    std::vector<std::unique_ptr<IDataBinder>> _dataBinders;
    bool _pollingBinders = false;
};

}  // namespace Zorbin::Navigation
