#pragma once
// Squishing by touch: a finger that lands on a grabbable part of the body pins the vertices under
// it, pushed along the touch ray onto the drag plane; lifting it releases them. The body's
// simulation runs from the first hold until three seconds of scaled time after the last release.
// Finger movement does not change a hold. Main thread only.
#include <map>
#include <memory>

#include "di/injection.h"
#include "di/lifecycle.h"
#include "engine/disposable.h"
#include "engine/physics/ray.h"
#include "engine/rendering/camera.h"
#include "engine/ui/event_system.h"
#include "foundation/services/input/input_service.h"
#include "foundation/utils/events.h"
#include "pet/squish/bubble_gum_instance.h"
#include "pet/squish/manual_squishing_event.h"
#include "pet/squish/manual_squishing_raycaster.h"
#include "pet/squish/squishing_controller.h"

namespace Game::Squishing {

class ManualSquishingManager final : public Di::IInitializable, public System::IDisposable {
  public:
    static constexpr float kStopDelay = 3;
    static constexpr char kGameplayCameraId[] = "GAMEPLAY_CAMERA_ID";

    using Inject = Di::Args<Services::Input::IInputService, BubbleGumInstance, SquishingController,
                            ManualSquishingRaycaster, Di::Id<Engine::Camera, kGameplayCameraId>,
                            Engine::UI::EventSystem>;
    ManualSquishingManager(std::shared_ptr<Services::Input::IInputService> inputService,
                           std::shared_ptr<BubbleGumInstance> instance,
                           std::shared_ptr<SquishingController> squishingController,
                           std::shared_ptr<ManualSquishingRaycaster> raycaster,
                           std::shared_ptr<Engine::Camera> gameplayCamera,
                           std::shared_ptr<Engine::UI::EventSystem> eventSystem);

    void Initialize() override;
    // Releases every group still held, without events.
    void Dispose() override;

    Utils::Events::Event<ManualSquishingEvent>& OnSquishingStart() { return _onSquishingStart; }
    Utils::Events::Event<ManualSquishingEvent>& OnSquishing() { return _onSquishing; }
    Utils::Events::Event<ManualSquishingEvent>& OnSquishingEnd() { return _onSquishingEnd; }

  private:
    void HandlePointerDown(const Services::Input::InputPointer& pointer);
    void HandlePointerUp(const Services::Input::InputPointer& pointer);
    Engine::Ray GetScreenPosRay(Engine::Vector2 screenPos) const;
    Engine::Vector3 GetPointerOffset(int pointerId, Engine::Vector3 planePoint) const;
    Engine::Transform& MeshTransform() const;

    std::shared_ptr<Services::Input::IInputService> _inputService;
    std::shared_ptr<BubbleGumInstance> _instance;
    std::shared_ptr<SquishingController> _squishingController;
    std::shared_ptr<ManualSquishingRaycaster> _raycaster;
    std::shared_ptr<Engine::Camera> _gameplayCamera;
    std::shared_ptr<Engine::UI::EventSystem> _eventSystem;
    std::map<int, Engine::Vector3> _initialPointsMap;
    std::map<int, int> _pointerToGroupMap;
    Engine::Ref<UpdateableMesh> _updateableMesh;
    Utils::Events::InvokableEvent<ManualSquishingEvent> _onSquishingStart, _onSquishing, _onSquishingEnd;
};

}  // namespace Game::Squishing
