// Stands in for the tutorial service until the tutorials are built.
#pragma once
#include "di/container.h"
#include "di/installer.h"
#include "tutorials/i_tutorial_service.h"
#include "tutorials/tutorial_signals.h"

namespace Game::Services::Tutorial {

// Runs no tutorial.
class InterimTutorialService final : public ITutorialService {
  public:
    using Interfaces = Di::Interfaces<ITutorialService>;
    void Bootstrap() override {}
};

class TutorialServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesAndSelfTo<InterimTutorialService>().AsSingle().NonLazy();
        container.DeclareSignal<TutorialStepCompleted>().OptionalSubscriber();
        container.DeclareSignal<GameFlowTutorialCompleted>().OptionalSubscriber();
    }
};

}  // namespace Game::Services::Tutorial
