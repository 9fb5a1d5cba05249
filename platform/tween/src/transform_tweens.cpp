/*
 * Creates tweens for the position, rotation, scale and size of transforms and rects. Plain
 * properties are bound through To, single axes go through Component, and shakes, paths and Euler
 * rotations use a curve built from the start value. Tweens of different axes can run side by side,
 * because Component rereads the vector on each write. Tweens that write the whole vector of one
 * property overwrite one another.
 */
#include "tween/transform_tweens.h"

#include "engine/math/mathf.h"
#include "tween/tween.h"

namespace Tween {

namespace {

using Engine::Quaternion;
using Engine::RectTransform;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;

// One component of a vector property.
template <class Owner, class V>
FloatTweener Component(const Engine::Ref<Owner>& object, V (Owner::*get)() const, void (Owner::*set)(V),
                       int axis, float endValue, float duration) {
    // The setter changes one axis in a fresh copy of the vector. Were the vector kept from the
    // start, a DOMoveX running beside a DOMoveY would write back an old y. The axis is 0 for x, 1
    // for y and 2 for z, and must exist in V.
    return To(
        object, [get, axis](Owner& o) { return (o.*get)()[axis]; },
        [get, set, axis](Owner& o, float value) {
            V v = (o.*get)();
            v[axis] = value;
            (o.*set)(v);
        },
        endValue, duration);
}

// A curve tween of a 3-D property of a transform.
CurveTweenerPtr Curve(const TransformRef& transform, Vector3 (Transform::*get)() const,
                      void (Transform::*set)(Vector3), Vector3Tweener::MakeCurve makeCurve, float duration) {
    auto property = Bind<Vector3>(transform, get, set);
    auto tween = Vector3Tweener::Create(std::move(property.getter), std::move(property.setter),
                                        std::move(makeCurve), duration);
    // Create is given no target, so it is set here for the calls that look tweens up by target,
    // such as KillTarget.
    tween->SetTarget(std::move(property.target));
    return tween;
}

CurveTweenerPtr Rotate(const TransformRef& transform, Vector3 (Transform::*get)() const,
                       void (Transform::*set)(Vector3), Vector3 endValue, float duration, RotateMode mode) {
    // The end angles depend on the start value, so they are worked out in the factory and not when
    // DORotate is called.
    auto makeCurve = [endValue, mode](const Vector3& start) -> Vector3Tweener::Curve {
        Vector3 end = endValue;
        // Fast replaces each end angle by the start plus the shortest turn to it: from 350 to 10
        // the angle runs up to 370 instead of back through 340 degrees. Otherwise the given angles
        // are followed as they stand, so 0 to 720 makes two turns.
        if (mode == RotateMode::Fast)
            for (int axis = 0; axis < 3; ++axis)
                end[axis] = start[axis] + Engine::Mathf::DeltaAngle(start[axis], endValue[axis]);
        return [start, end, endValue](float eased) {
            // Finishes on the angles that were asked for, 10 and not 370 in that example. Progress
            // below 0 is extrapolated, while progress past 1 gives the end value.
            return eased >= 1 ? endValue : Vector3::LerpUnclamped(start, end, eased);
        };
    };
    return Curve(transform, get, set, std::move(makeCurve), duration);
}

}  // namespace

Vector3TweenerPtr DOMove(const TransformRef& transform, Vector3 endValue, float duration) {
    // The three axes are written together, so a DOMoveX on the same transform would compete with
    // this tween.
    return To(transform, &Transform::Position, &Transform::SetPosition, endValue, duration);
}
FloatTweener DOMoveX(const TransformRef& transform, float endValue, float duration) {
    return Component(transform, &Transform::Position, &Transform::SetPosition, 0, endValue, duration);
}
FloatTweener DOMoveY(const TransformRef& transform, float endValue, float duration) {
    return Component(transform, &Transform::Position, &Transform::SetPosition, 1, endValue, duration);
}
FloatTweener DOMoveZ(const TransformRef& transform, float endValue, float duration) {
    return Component(transform, &Transform::Position, &Transform::SetPosition, 2, endValue, duration);
}

Vector3TweenerPtr DOLocalMove(const TransformRef& transform, Vector3 endValue, float duration) {
    // The end value is a LocalPosition, which differs from the Position used by DOMove when the
    // transform has a moved parent.
    return To(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, endValue, duration);
}
FloatTweener DOLocalMoveX(const TransformRef& transform, float endValue, float duration) {
    return Component(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, 0, endValue,
                     duration);
}
FloatTweener DOLocalMoveY(const TransformRef& transform, float endValue, float duration) {
    return Component(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, 1, endValue,
                     duration);
}
FloatTweener DOLocalMoveZ(const TransformRef& transform, float endValue, float duration) {
    return Component(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, 2, endValue,
                     duration);
}

Vector3TweenerPtr DOScale(const TransformRef& transform, Vector3 endValue, float duration) {
    return To(transform, &Transform::LocalScale, &Transform::SetLocalScale, endValue, duration);
}
Vector3TweenerPtr DOScale(const TransformRef& transform, float endValue, float duration) {
    // The axes share an end but keep their own starts, so from (1, 2, 1) to 3 the y axis covers
    // half the distance of x.
    return DOScale(transform, Vector3(endValue, endValue, endValue), duration);
}
FloatTweener DOScaleX(const TransformRef& transform, float endValue, float duration) {
    return Component(transform, &Transform::LocalScale, &Transform::SetLocalScale, 0, endValue, duration);
}
FloatTweener DOScaleY(const TransformRef& transform, float endValue, float duration) {
    return Component(transform, &Transform::LocalScale, &Transform::SetLocalScale, 1, endValue, duration);
}
FloatTweener DOScaleZ(const TransformRef& transform, float endValue, float duration) {
    return Component(transform, &Transform::LocalScale, &Transform::SetLocalScale, 2, endValue, duration);
}

CurveTweenerPtr DORotate(const TransformRef& transform, Vector3 endValue, float duration, RotateMode mode) {
    return Rotate(transform, &Transform::EulerAngles, &Transform::SetEulerAngles, endValue, duration, mode);
}
CurveTweenerPtr DOLocalRotate(const TransformRef& transform, Vector3 endValue, float duration,
                              RotateMode mode) {
    return Rotate(transform, &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles, endValue,
                  duration, mode);
}
QuaternionTweener DORotateQuaternion(const TransformRef& transform, Quaternion endValue, float duration) {
    // There is no RotateMode here: a quaternion holds an orientation and not a number of turns, so
    // two full turns cannot be asked for.
    return To(transform, &Transform::Rotation, &Transform::SetRotation, endValue, duration);
}
QuaternionTweener DOLocalRotateQuaternion(const TransformRef& transform, Quaternion endValue,
                                          float duration) {
    return To(transform, &Transform::LocalRotation, &Transform::SetLocalRotation, endValue, duration);
}

CurveTweenerPtr DOShakePosition(const TransformRef& transform, float duration, Vector3 strength,
                                ShakeSettings settings) {
    // ShakeCurve needs the duration to count the swings and the tween needs it to play them; the
    // two must agree to keep the vibrato rate. The position is written as start plus offset, so
    // other movement during the shake is overwritten.
    auto tween = Curve(transform, &Transform::Position, &Transform::SetPosition,
                       ShakeCurve(duration, strength, settings), duration);
    tween->SetEase(Ease::Linear);
    return tween;
}
CurveTweenerPtr DOShakePosition(const TransformRef& transform, float duration, float strength,
                                ShakeSettings settings) {
    return DOShakePosition(transform, duration, Vector3(strength, strength, strength), settings);
}

CurveTweenerPtr DOPath(const TransformRef& transform, std::vector<Vector3> waypoints, float duration,
                       PathType type, int resolution) {
    // The start position becomes the first point of the path, so waypoints holds just the places
    // to go to. An empty list throws in PathCurveThrough before a tween is created.
    return Curve(transform, &Transform::Position, &Transform::SetPosition,
                 PathCurveThrough(std::move(waypoints), type, resolution), duration);
}
CurveTweenerPtr DOLocalPath(const TransformRef& transform, std::vector<Vector3> waypoints, float duration,
                            PathType type, int resolution) {
    // The waypoints are LocalPosition values, so the path moves along with the parent.
    return Curve(transform, &Transform::LocalPosition, &Transform::SetLocalPosition,
                 PathCurveThrough(std::move(waypoints), type, resolution), duration);
}

Vector2TweenerPtr DOAnchorPos(const RectTransformRef& rect, Vector2 endValue, float duration) {
    return To(rect, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, endValue,
              duration);
}
FloatTweener DOAnchorPosX(const RectTransformRef& rect, float endValue, float duration) {
    // V is Vector2 here, so 0 and 1 are the axes that exist.
    return Component(rect, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, 0, endValue,
                     duration);
}
FloatTweener DOAnchorPosY(const RectTransformRef& rect, float endValue, float duration) {
    return Component(rect, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, 1, endValue,
                     duration);
}
Vector2TweenerPtr DOSizeDelta(const RectTransformRef& rect, Vector2 endValue, float duration) {
    return To(rect, &RectTransform::SizeDelta, &RectTransform::SetSizeDelta, endValue, duration);
}
FloatTweener DOWidth(const RectTransformRef& rect, float endValue, float duration) {
    // The value is the width that Width reports, and the setter asks the rect to reach it with its
    // anchors as they are. DOSizeDelta sets SizeDelta directly instead.
    return To(
        rect, &RectTransform::Width,
        [](RectTransform& r, float w) { r.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, w); },
        endValue, duration);
}
FloatTweener DOHeight(const RectTransformRef& rect, float endValue, float duration) {
    return To(
        rect, &RectTransform::Height,
        [](RectTransform& r, float h) { r.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, h); },
        endValue, duration);
}

CurveTweenerPtr DOShakeAnchorPos(const RectTransformRef& rect, float duration, Vector2 strength,
                                 ShakeSettings settings) {
    // ShakeCurve works in three dimensions, so the 2-D position is widened for reading and cut
    // back for writing. Directions are still drawn in 3-D, and the depth part of a swing is lost
    // in the conversion.
    auto property = Bind<Vector3>(
        rect, [](RectTransform& r) { return Vector3(r.AnchoredPosition()); },
        [](RectTransform& r, Vector3 p) { r.SetAnchoredPosition(Vector2(p)); });
    auto tween = Vector3Tweener::Create(std::move(property.getter), std::move(property.setter),
                                        ShakeCurve(duration, Vector3(strength), settings), duration);
    tween->SetTarget(std::move(property.target))->SetEase(Ease::Linear);
    return tween;
}

}  // namespace Tween
