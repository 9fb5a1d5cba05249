/*
 * Connects the squishing controller's start, move and end events to the scene's user target. The
 * three handlers share one flag and one group id, which single out the followed group among those
 * pinned at the same time. UserTargetManager does the easing and prefers the provider added last.
 */
#pragma once
// While the body is squished, the scene's target transform goes to the first squished spot (the
// touched vertex when the squish started) until that squish ends.
#include <memory>

#include "di/container.h"
#include "di/injection.h"
#include "di/lifecycle.h"
#include "engine/disposable.h"
#include "pet/squish/bubble_gum_instance.h"
#include "pet/squish/position_target_provider.h"
#include "pet/squish/squishing_controller.h"
#include "pet/squish/user_target_manager.h"

namespace Game::Squishing {

class SquishingUserTargetManager final : public Di::IInitializable, public System::IDisposable {
  public:
    using Inject = Di::Args<Di::Container, SquishingController, UserTargetManager, BubbleGumInstance>;
    SquishingUserTargetManager(std::shared_ptr<Di::Container> diContainer,
                               std::shared_ptr<SquishingController> squishingController,
                               std::shared_ptr<UserTargetManager> userTargetManager,
                               std::shared_ptr<BubbleGumInstance> bubbleGum);

    void Initialize() override;
    void Dispose() override;

  private:
    void HandleSquishingStart(SquishingEvent e);
    void HandleSquishing(SquishingEvent e);
    void HandleSquishingEnd(SquishingEvent e);
    // A group built by UpdatableMeshExtensions::GetVerticesGroup lists the hit vertex first, so
    // its first index is the touched spot.
    Engine::Vector3 GetTargetFromVerticesGroup(int groupId) const;

    std::shared_ptr<Di::Container> _diContainer;
    std::shared_ptr<SquishingController> _squishingController;
    std::shared_ptr<UserTargetManager> _userTargetManager;
    std::shared_ptr<BubbleGumInstance> _bubbleGum;
    Engine::Ref<UpdateableMesh> _updateableMesh;
    std::shared_ptr<PositionTargetProvider> _targetProvider;
    // A separate flag is needed because 0 is a valid group id: the pinner's ids run from 0 to
    // 1023.
    bool _isTargetGroupSet = false;
    int _targetGroupId = 0;
};

}  // namespace Game::Squishing
