#pragma once
// Cameras: what the scene is seen through, and the conversions between world, viewport and
// screen coordinates.
//
// Conventions. A camera looks along its transform's +z; its view space looks along -z (the
// OpenGL convention of Matrix4x4::Perspective and Ortho: clip z from -w at the near plane to +w
// at the far plane). Screen points are pixels from the bottom-left corner of the render target
// with z the distance in front of the camera along its forward axis, in world units; viewport
// points are the same with x and y from 0 to 1 across the camera's viewport rect. The render
// target is the target texture when there is one, else the display (Engine::DisplaySize).
//
// Drawing is not done here: Render() only counts renders, for what waits on them.
//
// Stacking: a base camera keeps a stack of overlay cameras that are drawn over it in stack
// order. Main() is the first enabled camera, in order of enabling, whose object is tagged
// "MainCamera".
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/physics/ray.h"
#include "engine/rendering/render_texture.h"

namespace Engine {

enum class CameraRenderType { Base, Overlay };
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera;

// The overlay cameras of a base camera. Destroyed cameras drop out of it.
class CameraStack {
  public:
    // Appends (a camera may be added more than once); an absent camera is ignored.
    void Add(const Ref<Camera>& camera);
    // Removes the first occurrence; false when it is not there.
    bool Remove(const Ref<Camera>& camera);
    bool Contains(const Ref<Camera>& camera) const;
    int Count() const;
    // The live cameras in stack order.
    std::vector<Ref<Camera>> Cameras() const;
    void Clear();

  private:
    std::vector<Ref<Camera>> _cameras;
};

class Camera final : public Cloneable<Camera> {
  public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    Camera() = default;
    Camera(const Camera& other);

    // Null when no enabled camera is tagged "MainCamera".
    static Ref<Camera> Main();
    // The enabled cameras in order of enabling.
    static std::vector<Ref<Camera>> AllCameras();

    CameraRenderType RenderType() const noexcept { return _renderType; }
    void SetRenderType(CameraRenderType type) noexcept { _renderType = type; }
    CameraStack& Stack() noexcept { return _stack; }
    const CameraStack& Stack() const noexcept { return _stack; }

    const std::shared_ptr<RenderTexture>& TargetTexture() const noexcept { return _targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { _targetTexture = std::move(texture); }

    bool Orthographic() const noexcept { return _orthographic; }
    void SetOrthographic(bool orthographic) noexcept { _orthographic = orthographic; }
    // Vertical, in degrees; clamped to 0.00001..179.
    float FieldOfView() const noexcept { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    // Half the vertical size of the orthographic view, in world units.
    float OrthographicSize() const noexcept { return _orthographicSize; }
    void SetOrthographicSize(float size) noexcept { _orthographicSize = size; }
    float NearClipPlane() const noexcept { return _near; }
    void SetNearClipPlane(float distance) noexcept { _near = distance; }
    float FarClipPlane() const noexcept { return _far; }
    void SetFarClipPlane(float distance) noexcept { _far = distance; }
    // Normalised viewport rect; kept as set and clipped to 0..1 where it is used.
    Rect ViewportRect() const noexcept { return _rect; }
    void SetViewportRect(Rect rect) noexcept { _rect = rect; }
    // Cameras draw in increasing depth.
    float Depth() const noexcept { return _depth; }
    void SetDepth(float depth) noexcept { _depth = depth; }
    // Bit per layer; -1 sees every layer.
    int CullingMask() const noexcept { return _cullingMask; }
    void SetCullingMask(int mask) noexcept { _cullingMask = mask; }
    CameraClearFlags ClearFlags() const noexcept { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) noexcept { _clearFlags = flags; }
    Engine::Color BackgroundColor() const noexcept { return _backgroundColor; }
    void SetBackgroundColor(Engine::Color color) noexcept { _backgroundColor = color; }

    // Width over height of the pixel rect unless set.
    float Aspect() const;
    void SetAspect(float aspect) noexcept { _aspect = aspect; }
    void ResetAspect() noexcept { _aspect = 0; }

    // The viewport in pixels of the render target.
    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    // The render target's size.
    int TargetWidth() const;
    int TargetHeight() const;

    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 CameraToWorldMatrix() const { return WorldToCameraMatrix().Inverse(); }
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 position) const;
    Vector3 WorldToViewportPoint(Vector3 position) const;
    Vector3 ScreenToWorldPoint(Vector3 position) const;
    Vector3 ViewportToWorldPoint(Vector3 position) const;
    Vector3 ScreenToViewportPoint(Vector3 position) const;
    Vector3 ViewportToScreenPoint(Vector3 position) const;
    // From the near plane through the point (z is ignored).
    Ray ScreenPointToRay(Vector3 position) const;
    Ray ViewportPointToRay(Vector3 position) const;

    void Render();
    std::int64_t RenderCount() const noexcept { return _renderCount; }

    void RemapReferences(const CloneMap& map) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    // A point of normalised device coordinates at view depth `depth`, in world space.
    Vector3 NdcToWorld(float ndcX, float ndcY, float depth) const;

    CameraRenderType _renderType = CameraRenderType::Base;
    CameraStack _stack;
    std::shared_ptr<RenderTexture> _targetTexture;
    bool _orthographic = false;
    float _fieldOfView = 60;
    float _orthographicSize = 5;
    float _near = 0.3f;
    float _far = 1000;
    Rect _rect{0, 0, 1, 1};
    float _depth = 0;
    int _cullingMask = -1;
    CameraClearFlags _clearFlags = CameraClearFlags::Skybox;
    Engine::Color _backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0};
    float _aspect = 0;
    std::int64_t _renderCount = 0;
};

}  // namespace Engine
