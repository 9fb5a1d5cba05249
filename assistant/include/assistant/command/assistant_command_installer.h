#pragma once
// Puts the assistant commands in the pet's scene: the dance's disco-ball template and its anchor
// (both under "DiscoBall") and the scene's two lights ("MainSceneLight",
// "MainSceneAdditionalLight"), and the command factory, created at once.
#include "di/installer.h"
#include "engine/objects/component.h"
#include "engine/objects/instantiate.h"
#include "engine/objects/ref.h"
#include "engine/objects/transform.h"
#include "engine/rendering/light.h"

namespace Services::Assistant::Command {

class AssistantCommandInstaller : public Engine::Behaviour, public Di::Installer {
  public:
    // `discoBall` builds an object that carries a DiscoBall.
    AssistantCommandInstaller(Engine::Template discoBall, Engine::Ref<Engine::Transform> discoBallAnchor,
                              Engine::Ref<Engine::Light> mainSceneLight,
                              Engine::Ref<Engine::Light> mainSceneAdditionalLight)
        : discoBall(std::move(discoBall)),
          discoBallAnchor(std::move(discoBallAnchor)),
          mainSceneLight(std::move(mainSceneLight)),
          mainSceneAdditionalLight(std::move(mainSceneAdditionalLight)) {}

    void InstallBindings(Di::Container& container) override;

  private:
    Engine::Template discoBall;
    Engine::Ref<Engine::Transform> discoBallAnchor;
    Engine::Ref<Engine::Light> mainSceneLight;
    Engine::Ref<Engine::Light> mainSceneAdditionalLight;
};

}  // namespace Services::Assistant::Command
