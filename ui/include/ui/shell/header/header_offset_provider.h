#pragma once
// Keeps its own rect (stretched over its parent) below the header bar: its top edge sits the
// bar's height below the parent's top, whether the bar is shown or hidden, and follows every
// update of the bar.
#include <memory>

#include "di/scene_loader.h"
#include "engine/objects/component.h"
#include "ui/shell/header/header.h"

namespace UI::Shell {

class HeaderOffsetProvider final : public Engine::Behaviour, public Di::IInjectable {
  public:
    void Inject(Di::Container& container) override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void ApplyOffset();

    std::shared_ptr<Header> _header;
    bool _subscribed = false;
};

}  // namespace UI::Shell
