/*
 * Binds the existing header object, so resolving Header yields that instance.
 */
#include "ui/shell/header/header_installer.h"

namespace UI::Shell {

void HeaderInstaller::InstallBindings(Di::Container& container) {
    container.Bind<Header>().FromInstance(_header.Lock());
}

}  // namespace UI::Shell
