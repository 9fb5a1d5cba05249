/*
 * Turns a camera's settings and transform into matrices, and carries points between world,
 * viewport, screen and clip space. Going out, a point passes through the view matrix, the
 * projection and the divide by w into viewport coordinates, and PixelRect then scales it to
 * pixels. Coming back, NdcToWorld inverts the projection and walks along the line of sight to the
 * wanted depth. Matrices are worked out on each call, so a changed field or target size takes
 * effect at once. Main and AllCameras read a shared list that OnEnable and OnDisable maintain,
 * while CameraStack holds references that cloning remaps.
 */
#include "engine/rendering/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/objects/game_object.h"
#include "engine/objects/instantiate.h"
#include "engine/objects/transform.h"
#include "engine/rendering/display_size.h"
#include "rendering/enabled_list.h"

namespace Engine {

namespace {
EnabledList<Camera>& EnabledCameras() {
    static EnabledList<Camera> cameras;
    return cameras;
}

// A w of zero is replaced by 1e-20: clip {1, 0, 0, 0} gives x of about 1e20, and its zero
// components stay 0 instead of turning into NaN.
Vector3 Divide(Vector4 clip) {
    const float w = clip.w != 0 ? clip.w : 1e-20f;
    return {clip.x / w, clip.y / w, clip.z / w};
}
}  // namespace

// ---- CameraStack

void CameraStack::Add(const Ref<Camera>& camera) {
    if (camera) _cameras.push_back(camera);
}

// Takes out the first match only: Add does not look for duplicates, so a camera added twice is
// still in the stack after one Remove.
bool CameraStack::Remove(const Ref<Camera>& camera) {
    if (!camera) return false;
    auto it = std::find(_cameras.begin(), _cameras.end(), camera);
    if (it == _cameras.end()) return false;
    _cameras.erase(it);
    return true;
}

bool CameraStack::Contains(const Ref<Camera>& camera) const {
    return camera && std::find(_cameras.begin(), _cameras.end(), camera) != _cameras.end();
}

// References to destroyed cameras stay in _cameras until removed or cleared, so Count and Cameras
// filter them out.
int CameraStack::Count() const {
    return static_cast<int>(
        std::count_if(_cameras.begin(), _cameras.end(), [](const auto& c) { return c.IsAlive(); }));
}

std::vector<Ref<Camera>> CameraStack::Cameras() const {
    std::vector<Ref<Camera>> alive;
    for (const auto& c : _cameras)
        if (c) alive.push_back(c);
    return alive;
}

void CameraStack::Clear() {
    _cameras.clear();
}

// ---- Camera

Camera::Camera(const Camera& other)
    : Cloneable<Camera>(other),
      _renderType(other._renderType),
      _stack(other._stack),
      _targetTexture(other._targetTexture),
      _orthographic(other._orthographic),
      _fieldOfView(other._fieldOfView),
      _orthographicSize(other._orthographicSize),
      _near(other._near),
      _far(other._far),
      _rect(other._rect),
      _depth(other._depth),
      _cullingMask(other._cullingMask),
      _clearFlags(other._clearFlags),
      _backgroundColor(other._backgroundColor),
      _aspect(other._aspect) {}

// The camera enabled first wins when several carry the tag. The list may still hold destroyed
// cameras, so each is tested before CompareTag.
Ref<Camera> Camera::Main() {
    for (const auto& camera : EnabledCameras().All())
        if (camera && camera->CompareTag(kMainCameraTag)) return camera;
    return {};
}

std::vector<Ref<Camera>> Camera::AllCameras() {
    return EnabledCameras().Alive();
}

void Camera::OnEnable() {
    EnabledCameras().Add(this);
}

void Camera::OnDisable() {
    EnabledCameras().Remove(this);
}

void Camera::SetFieldOfView(float degrees) {
    // Keeps the angle between 0 and 180 degrees, where the tangent of its half is positive and
    // finite; 200 becomes 179.
    _fieldOfView = std::clamp(degrees, 0.00001f, 179.0f);
}

int Camera::TargetWidth() const {
    return _targetTexture ? _targetTexture->Width() : DisplaySize::Width();
}
int Camera::TargetHeight() const {
    return _targetTexture ? _targetTexture->Height() : DisplaySize::Height();
}

// The edges are clamped, not the size: a viewport from -0.25 to 0.25 on an 800 pixel wide target
// covers x 0 to 200.
Rect Camera::PixelRect() const {
    const float xMin = std::clamp(_rect.XMin(), 0.0f, 1.0f), xMax = std::clamp(_rect.XMax(), 0.0f, 1.0f);
    const float yMin = std::clamp(_rect.YMin(), 0.0f, 1.0f), yMax = std::clamp(_rect.YMax(), 0.0f, 1.0f);
    const auto w = static_cast<float>(TargetWidth()), h = static_cast<float>(TargetHeight());
    return Rect::MinMaxRect(xMin * w, yMin * h, xMax * w, yMax * h);
}

int Camera::PixelWidth() const {
    return static_cast<int>(std::lround(PixelRect().width));
}
int Camera::PixelHeight() const {
    return static_cast<int>(std::lround(PixelRect().height));
}

float Camera::Aspect() const {
    if (_aspect > 0) return _aspect;
    const Rect r = PixelRect();
    // Without a positive _aspect the shape follows the pixel rectangle; 1 stands in when it has no
    // height to divide by.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const auto& t = Transform();
    // The inverse is taken with a scale of one, so scaling the camera's object does not distort
    // the view. The flip then puts what lies ahead on negative z: 5 units in front becomes z -5.
    return Matrix4x4::Scale({1, 1, -1}) *
           Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (_orthographic) {
        // The size is half the height: 5 with an aspect of 2 gives a box 20 wide and 10 high.
        const float h = _orthographicSize, w = _orthographicSize * aspect;
        return Matrix4x4::Ortho(-w, w, -h, h, _near, _far);
    }
    return Matrix4x4::Perspective(_fieldOfView, aspect, _near, _far);
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(position);
    const Vector3 ndc = Divide(ProjectionMatrix() * Vector4(view.x, view.y, view.z, 1));
    // Maps -1..1 to 0..1, while z is the distance along the view direction in world units,
    // negative behind the camera.
    return {(ndc.x + 1) / 2, (ndc.y + 1) / 2, -view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToScreenPoint(Vector3 position) const {
    const Rect r = PixelRect();
    return {r.x + position.x * r.width, r.y + position.y * r.height, position.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position) const {
    const Rect r = PixelRect();
    return {r.width != 0 ? (position.x - r.x) / r.width : 0,
            r.height != 0 ? (position.y - r.y) / r.height : 0, position.z};
}

Vector3 Camera::NdcToWorld(float ndcX, float ndcY, float depth) const {
    const Matrix4x4 inverse = ProjectionMatrix().Inverse();
    const Vector3 nearPoint = inverse.MultiplyPoint({ndcX, ndcY, -1});
    const Vector3 farPoint = inverse.MultiplyPoint({ndcX, ndcY, 1});
    // Both lie on the line of sight through the pixel; view depth grows along -z.
    const float span = nearPoint.z - farPoint.z;
    // With near 1 and far 11 the points have z -1 and -11, so span is 10 and a depth of 6 gives t
    // = (6 - 1) / 10 = 0.5, halfway between them.
    const float t = span != 0 ? (depth + nearPoint.z) / span : 0;
    return CameraToWorldMatrix().MultiplyPoint3x4(nearPoint + (farPoint - nearPoint) * t);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
    return NdcToWorld(position.x * 2 - 1, position.y * 2 - 1, position.z);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

// Starts on the near plane and points at the same spot on the far plane, so it holds for both
// projections; position.z is ignored.
Ray Camera::ViewportPointToRay(Vector3 position) const {
    const Vector3 origin = NdcToWorld(position.x * 2 - 1, position.y * 2 - 1, _near);
    const Vector3 far = NdcToWorld(position.x * 2 - 1, position.y * 2 - 1, _far);
    return Ray(origin, far - origin);
}

Ray Camera::ScreenPointToRay(Vector3 position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

void Camera::Render() {
    ++_renderCount;
    if (_targetTexture) _targetTexture->MarkRendered();
}

void Camera::RemapReferences(const CloneMap& map) {
    // Cameras returns a copy, which must be taken before Clear empties the stack. Destroyed
    // cameras drop out here, and Add skips those that map to nothing.
    auto cameras = _stack.Cameras();
    _stack.Clear();
    for (const auto& c : cameras) _stack.Add(map.Map(c));
}

}  // namespace Engine
