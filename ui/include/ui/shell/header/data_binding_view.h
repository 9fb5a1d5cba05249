#pragma once
// A behaviour that keeps view elements in step with values held elsewhere: it polls its data
// binders once per frame, after the updates, while it is enabled and its bindings are not paused.
#include <memory>
#include <vector>

#include "engine/objects/component.h"
#include "ui/navigation/data_binder.h"

namespace UI::Shell {

class DataBindingView : public Engine::Behaviour {
  public:
    // The binder pushes the current value into the view at once.
    template <class T>
    void BindData(typename Zorbin::Navigation::DataBinder<T>::Getter getter,
                  typename Zorbin::Navigation::DataBinder<T>::Setter setter,
                  typename Zorbin::Navigation::DataBinder<T>::Comparator comparator) {
        _dataBinders.push_back(std::make_unique<Zorbin::Navigation::DataBinder<T>>(
            std::move(getter), std::move(setter), std::move(comparator)));
    }

    void PauseBindings() { _isDataBindersEnabled = false; }
    void ResumeBindings() { _isDataBindersEnabled = true; }
    bool IsDataBindersEnabled() const noexcept { return _isDataBindersEnabled; }

  protected:
    void OnEnable() override { _isDataBindersEnabled = true; }
    void OnDisable() override { _isDataBindersEnabled = false; }
    void LateUpdate() override;

  private:
    std::vector<std::unique_ptr<Zorbin::Navigation::IDataBinder>> _dataBinders;
    bool _isDataBindersEnabled = true;
};

}  // namespace UI::Shell
