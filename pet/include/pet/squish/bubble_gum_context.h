#pragma once
// A soft body of its own made from a template, such as the first appearance's gum bubble: its
// squish (the installers given here, typically SquishingInstaller and ManualSquishingInstaller)
// runs in a container of its own under the container that instantiated it, where the object's
// BubbleGumInstance is the body, so that it never takes the scene's pet for its body. The
// container is composed when the object wakes (placed under its parent by then, which the touch
// plane is measured from) and disposed when it is destroyed.
#include <memory>
#include <optional>
#include <vector>

#include "di/context.h"
#include "di/installer.h"
#include "di/scene_loader.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "pet/squish/bubble_gum_instance.h"

namespace Game::Squishing {

class BubbleGumContext final : public Engine::Behaviour, public Di::IInjectable {
  public:
    // Template fields.
    void SetBubbleGum(Engine::Ref<BubbleGumInstance> bubbleGum) { _bubbleGum = std::move(bubbleGum); }
    void AddInstaller(std::shared_ptr<Di::Installer> installer) {
        _installers.push_back(std::move(installer));
    }

    void Inject(Di::Container& container) override;
    // Absent until the object woke inside an injecting instantiation.
    Di::Container* Container() const { return _context ? &_context->Container() : nullptr; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    Engine::Ref<BubbleGumInstance> _bubbleGum;
    std::vector<std::shared_ptr<Di::Installer>> _installers;
    std::weak_ptr<Di::Container> _parent;
    std::optional<Di::Context> _context;
};

}  // namespace Game::Squishing
