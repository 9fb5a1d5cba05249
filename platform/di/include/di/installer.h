#pragma once
// A unit of composition: binds one service (or one group) into a container. Installers may take
// constructor arguments (Container::Install<T>(args…)) or be given as objects.
namespace Di {

class Container;

class Installer {
  public:
    virtual ~Installer() = default;
    virtual void InstallBindings(Container& container) = 0;
};

}  // namespace Di
