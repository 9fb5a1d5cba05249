#include "ui/shell/header/data_binding_view.h"

namespace UI::Shell {

void DataBindingView::LateUpdate() {
    if (!_isDataBindersEnabled) return;
    // By index: a binder's setter may add a binder.
    for (std::size_t i = 0; i < _dataBinders.size(); ++i) _dataBinders[i]->UpdateBindingData();
}

}  // namespace UI::Shell
