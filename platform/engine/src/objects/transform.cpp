/*
 * Keeps an object's local position, rotation and scale, and derives its world matrix, world
 * rotation and inverse matrix from them on demand. Writers store a local value and mark the
 * subtree dirty; readers refresh the caches, going up the parent chain first. World-space setters
 * convert into the parent's space and end in the local setters.
 */
#include "engine/objects/transform.h"

#include "access.h"

namespace Engine {

// Does not call LocalPositionChanged, so a subclass that computed the position from its own layout
// data can store it without a feedback loop.
void Transform::AssignLocalPosition(Vector3 position) {
    _localPosition = position;
    MarkDirty();
}

void Transform::SetLocalPosition(Vector3 position) {
    AssignLocalPosition(position);
    LocalPositionChanged();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    _localRotation = rotation.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 scale) {
    _localScale = scale;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(Vector3 position, Quaternion rotation) {
    // No MarkDirty is needed here because SetLocalPosition does it for both values.
    _localRotation = rotation.Normalized();
    SetLocalPosition(position);
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
    UpdateWorld();
    return _worldRotation;
}

void Transform::SetRotation(Quaternion rotation) {
    // The world rotation is parent * local, so the local one is the parent's inverse times the
    // wanted rotation.
    SetLocalRotation(_parent ? Quaternion::Inverse(_parent->Rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetRotation(rotation);
    SetPosition(position);
}

Vector3 Transform::LossyScale() const {
    // The scale left once the world rotation is taken out of the world matrix.
    const Matrix4x4 unrotated = Matrix4x4::Rotate(Quaternion::Inverse(Rotation())) * LocalToWorldMatrix();
    // Only the diagonal is read. A rotated child under an unevenly scaled parent also has skew,
    // which three numbers cannot express.
    return {unrotated(0, 0), unrotated(1, 1), unrotated(2, 2)};
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return _localToWorld;
}

const Matrix4x4& Transform::WorldToLocalMatrix() const {
    if (_inverseDirty) {
        // Inverted level by level, so that a zero scale on one axis flattens instead of failing.
        auto inverse = [](float s) { return s != 0 ? 1.0f / s : 0.0f; };
        // The inverse of translate * rotate * scale applies the inverted parts in reverse order. A
        // scale of 2 becomes 0.5, while a scale of 0 becomes 0 and maps that axis to zero.
        const Matrix4x4 local =
            Matrix4x4::Scale({inverse(_localScale.x), inverse(_localScale.y), inverse(_localScale.z)}) *
            Matrix4x4::Rotate(Quaternion::Inverse(_localRotation)) * Matrix4x4::Translate(-_localPosition);
        _worldToLocal = _parent ? local * _parent->WorldToLocalMatrix() : local;
        _inverseDirty = false;
    }
    return _worldToLocal;
}

void Transform::UpdateWorld() const {
    if (!_worldDirty) return;
    const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    if (_parent) {
        // The parent's cached fields are read directly below, so they have to be brought up to
        // date first.
        _parent->UpdateWorld();
        _localToWorld = _parent->_localToWorld * local;
        // Local rotations are stored normalised; their product stays unit length to float precision.
        _worldRotation = _parent->_worldRotation * _localRotation;
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
    }
    _worldDirty = false;
}

void Transform::MarkDirty() {
    // A dirty flag on an object implies the same flag on everything below it, so the walk can stop
    // where both are already set.
    if (_worldDirty && _inverseDirty) return;
    // The caches are refreshed separately, so one flag may be clear while the other is set, and
    // the walk must then continue. Refreshing a node first cleans its ancestors for that cache,
    // which keeps the rule that dirt above implies dirt below.
    _worldDirty = true;
    _inverseDirty = true;
    for (auto& child : _children) ComponentAccess::TransformSlot(*child)->MarkDirty();
}

void Transform::CopyPlacement(const Transform& from) {
    // The parent link is not copied, so the same local values can give another world position.
    // LocalPositionChanged is not called either; subclasses adjust their own data in their
    // override.
    _localPosition = from._localPosition;
    _localRotation = from._localRotation;
    _localScale = from._localScale;
    MarkDirty();
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Translate(Vector3 translation, const Transform& relativeTo) {
    SetPosition(Position() + relativeTo.TransformDirection(translation));
}

// A turn about the object's own axes multiplies on the right of the local rotation, and a turn
// about world axes on the left of the world rotation.
void Transform::Turn(Quaternion turn, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * turn);
    else
        SetRotation(turn * Rotation());
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    Turn(Quaternion::Euler(eulers), relativeTo);
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
    Turn(Quaternion::AngleAxis(angle, axis), relativeTo);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    const Quaternion turn = Quaternion::AngleAxis(angle, axis);
    // The offset from the pivot point is rotated and added back. Half a turn about the y axis
    // through (2, 0, 0) takes (3, 0, 0) to (1, 0, 0).
    const Vector3 position = point + turn * (Position() - point);
    SetRotation(turn * Rotation());
    SetPosition(position);
}

void Transform::LookAt(const Transform& target, Vector3 worldUp) {
    LookAt(target.Position(), worldUp);
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    const Vector3 direction = worldPosition - Position();
    // A target at nearly the same place gives no direction to look in, so the rotation stays as it
    // is. Comparing squares avoids a square root.
    if (direction.SqrMagnitude() < Vector3::kEpsilon * Vector3::kEpsilon) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

}  // namespace Engine
