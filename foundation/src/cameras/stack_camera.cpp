/*
 * Keeps its camera as an overlay on the main camera's stack, or as a base camera when that one
 * draws to a texture.
 */
#include "foundation/cameras/stack_camera.h"

namespace Cameras {

void StackCamera::Start() {
    _camera = GetComponent<Engine::Camera>();
}

void StackCamera::Update() {
    Engine::Ref<Engine::Camera> main = Engine::Camera::Main();
    if (!main || main == _mainCamera) return;
    if (main->TargetTexture()) {
        // Null makes the next Update test this main camera again.
        _mainCamera = nullptr;
    } else {
        _mainCamera = main;
        if (!main->Stack().Contains(_camera)) main->Stack().Add(_camera);
    }
    _camera->SetRenderType(_mainCamera ? Engine::CameraRenderType::Overlay : Engine::CameraRenderType::Base);
}

}  // namespace Cameras
