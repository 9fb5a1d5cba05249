#pragma once
// Binds a scene's camera adjuster, made at once in a sub-container of its own that holds the
// default framing, the key points and the camera. The adjuster is not initialised: the camera
// keeps its place in the scene until the first push or pop.
#include <memory>
#include <vector>

#include "di/container.h"
#include "di/installer.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/rendering/camera.h"
#include "pet/camera/camera_by_keypoints_adjuster.h"
#include "pet/camera/i_camera_by_keypoints_adjuster.h"

namespace Game::CameraKeypoints {

template <class TPointType, class TKeypoint>
class BaseCameraByKeypointsAdjusterInstaller : public Engine::Behaviour, public Di::Installer {
  public:
    BaseCameraByKeypointsAdjusterInstaller(TPointType defaultKeypoint,
                                           std::vector<Engine::Ref<TKeypoint>> keypoints,
                                           Engine::Ref<Engine::Camera> camera)
        : _defaultKeypoint(defaultKeypoint), _keypoints(std::move(keypoints)), _camera(std::move(camera)) {}

    void InstallBindings(Di::Container& container) override {
        container.Bind<ICameraByKeypointsAdjuster<TPointType>>()
            .FromMethod([this](Di::Container& owner) {
                auto sub = owner.CreateSubContainer();
                InstallAdjusterDeps(*sub);
                return sub->Resolve<ICameraByKeypointsAdjuster<TPointType>>();
            })
            .AsSingle()
            .NonLazy();
    }

  protected:
    virtual void InstallAdjusterDeps(Di::Container& subContainer) {
        subContainer.Bind<TPointType>().FromValue(_defaultKeypoint);
        subContainer.Bind<std::vector<Engine::Ref<TKeypoint>>>().FromValue(_keypoints);
        subContainer.Bind<Engine::Camera>().FromInstance(_camera.Lock());
        subContainer.BindInterfacesAndSelfTo<CameraByKeypointsAdjuster<TPointType, TKeypoint>>().AsSingle();
    }

    TPointType _defaultKeypoint;
    std::vector<Engine::Ref<TKeypoint>> _keypoints;
    Engine::Ref<Engine::Camera> _camera;
};

}  // namespace Game::CameraKeypoints
