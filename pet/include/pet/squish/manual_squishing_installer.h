#pragma once
// Installs squishing by touch in the body's scene container. Needs there: the body
// (BubbleGumInstance), its SquishingController, the input service, the gameplay camera under
// "GAMEPLAY_CAMERA_ID" and the UI event system.
#include "di/installer.h"
#include "engine/objects/component.h"

namespace Game::Squishing {

class ManualSquishingInstaller final : public Engine::Behaviour, public Di::Installer {
  public:
    // Scene fields: the drag plane's distance in front of the body, and how many rings of
    // neighbours a touch grabs around the touched vertex.
    float _planeDistance = 7;
    int _verticesGroupSize = 1;

    void InstallBindings(Di::Container& container) override;
};

}  // namespace Game::Squishing
