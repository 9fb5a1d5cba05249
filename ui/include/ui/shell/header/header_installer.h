#pragma once
// Binds the root user interface's header bar as an instance, for the screens and tutorials that
// take it.
#include "di/container.h"
#include "di/installer.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "ui/shell/header/header.h"

namespace UI::Shell {

class HeaderInstaller final : public Engine::Behaviour, public Di::Installer {
  public:
    // Template field.
    void SetHeader(Engine::Ref<Header> header) { _header = std::move(header); }

    void InstallBindings(Di::Container& container) override;

  private:
    Engine::Ref<Header> _header;
};

}  // namespace UI::Shell
