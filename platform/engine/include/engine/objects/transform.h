#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy. Every object has
// exactly one (a Transform or a RectTransform). World matrices are cached and recomputed on demand
// after a change to the object or one of its parents.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/objects/component.h"

namespace Engine {

enum class Space { World, Self };

class Transform : public Component {
  public:
    Transform() = default;

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position);
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation);
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 euler) { SetLocalRotation(Quaternion::Euler(euler)); }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale);
    void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 Position() const { return LocalToWorldMatrix().GetPosition(); }
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 euler) { SetRotation(Quaternion::Euler(euler)); }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    // World scale as far as a scale can express it (exact without rotated non-uniform parents).
    Vector3 LossyScale() const;

    const Matrix4x4& LocalToWorldMatrix() const;
    const Matrix4x4& WorldToLocalMatrix() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    void SetForward(Vector3 direction) { SetRotation(Quaternion::LookRotation(direction)); }
    void SetUp(Vector3 direction) { SetRotation(Quaternion::FromToRotation(Vector3::Up(), direction)); }
    void SetRight(Vector3 direction) { SetRotation(Quaternion::FromToRotation(Vector3::Right(), direction)); }

    // Points get position, rotation and scale; directions only rotation; vectors rotation and
    // scale.
    Vector3 TransformPoint(Vector3 point) const { return LocalToWorldMatrix().MultiplyPoint3x4(point); }
    Vector3 InverseTransformPoint(Vector3 point) const {
        return WorldToLocalMatrix().MultiplyPoint3x4(point);
    }
    Vector3 TransformDirection(Vector3 direction) const { return Rotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const {
        return Quaternion::Inverse(Rotation()) * direction;
    }
    Vector3 TransformVector(Vector3 vector) const { return LocalToWorldMatrix().MultiplyVector(vector); }
    Vector3 InverseTransformVector(Vector3 vector) const {
        return WorldToLocalMatrix().MultiplyVector(vector);
    }

    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    void Translate(Vector3 translation, const Transform& relativeTo);
    // Euler angles applied z, x, y, about the local axes (Self) or the world axes.
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angle);
    // Turns +z towards the target; nothing happens when the target is at the object's position.
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::Up());
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::Up());

    // Hierarchy. The parent is absent for a scene root.
    Ref<Transform> Parent() const { return Ref<Transform>(_parent); }
    // Makes this the last child of `parent` (a root of its scene when null), keeping its world
    // placement when `worldPositionStays`, else its local values. Throws
    // System::InvalidOperationException for a parent inside this object's own subtree and
    // MissingReferenceException for a destroyed parent.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void SetParent(const Ref<Transform>& parent, bool worldPositionStays = true);
    Transform& Root();
    int ChildCount() const { return static_cast<int>(_children.size()); }
    // Throws System::ArgumentOutOfRangeException outside 0..ChildCount()-1.
    Transform& GetChild(int index) const;
    std::vector<Ref<Transform>> Children() const;
    // The child objects in sibling order.
    const std::vector<std::shared_ptr<Engine::GameObject>>& ChildObjects() const { return _children; }
    // A direct child by name, or a path of names separated by '/'; the first match in sibling
    // order at each step, inactive objects included. Absent when there is none.
    Ref<Transform> Find(std::string_view path) const;
    // This object itself counts as its own child.
    bool IsChildOf(const Transform& parent) const;
    void DetachChildren();

    // Order among the siblings (the scene's roots for a root object).
    int GetSiblingIndex() const;
    // Clamped into the valid range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

  protected:
    // Adjustments of derived kinds after the local position was set from outside, and after the
    // parent changed.
    virtual void LocalPositionChanged() {}
    virtual void ParentChanged(bool /*worldPositionStays*/) {}
    // Sets the local position without LocalPositionChanged.
    void AssignLocalPosition(Vector3 position);
    Transform* ParentTransform() const { return _parent; }
    // Copies the local placement of another transform of the same kind or a plainer one (on
    // cloning, and when a RectTransform replaces a Transform).
    virtual void CopyPlacement(const Transform& from);

  private:
    friend class ComponentAccess;
    friend class Hierarchy;

    void MarkDirty();
    void UpdateWorld() const;
    void Turn(Quaternion turn, Space relativeTo);

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One();

    Transform* _parent = nullptr;
    std::vector<std::shared_ptr<Engine::GameObject>> _children;

    mutable Matrix4x4 _localToWorld = Matrix4x4::Identity();
    mutable Matrix4x4 _worldToLocal = Matrix4x4::Identity();
    mutable Quaternion _worldRotation;
    mutable bool _worldDirty = true;
    mutable bool _inverseDirty = true;
};

}  // namespace Engine
