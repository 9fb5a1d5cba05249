#pragma once
// Tweens of transforms and rect transforms. Each takes the object as any handle that makes an
// Engine::Ref (a pointer, a reference, a shared pointer or a Ref); the object is the tween's target
// and is held weakly. Positions, scales and sizes read their start value when the tween starts.
#include <memory>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "engine/objects/transform.h"
#include "tween/curve_tweener.h"
#include "tween/shake_path.h"
#include "tween/tweener.h"

namespace Tween {

using TransformRef = Engine::Ref<Engine::Transform>;
using RectTransformRef = Engine::Ref<Engine::RectTransform>;
using FloatTweener = std::shared_ptr<ValueTweener<float>>;
using Vector2TweenerPtr = std::shared_ptr<ValueTweener<Engine::Vector2>>;
using Vector3TweenerPtr = std::shared_ptr<ValueTweener<Engine::Vector3>>;
using QuaternionTweener = std::shared_ptr<ValueTweener<Engine::Quaternion>>;
using CurveTweenerPtr = std::shared_ptr<CurveTweener<Engine::Vector3>>;

enum class RotateMode {
    Fast,           // each angle the shorter way round
    FastBeyond360,  // the angles as given, full turns included
};

Vector3TweenerPtr DOMove(const TransformRef& transform, Engine::Vector3 endValue, float duration);
FloatTweener DOMoveX(const TransformRef& transform, float endValue, float duration);
FloatTweener DOMoveY(const TransformRef& transform, float endValue, float duration);
FloatTweener DOMoveZ(const TransformRef& transform, float endValue, float duration);
Vector3TweenerPtr DOLocalMove(const TransformRef& transform, Engine::Vector3 endValue, float duration);
FloatTweener DOLocalMoveX(const TransformRef& transform, float endValue, float duration);
FloatTweener DOLocalMoveY(const TransformRef& transform, float endValue, float duration);
FloatTweener DOLocalMoveZ(const TransformRef& transform, float endValue, float duration);

Vector3TweenerPtr DOScale(const TransformRef& transform, Engine::Vector3 endValue, float duration);
Vector3TweenerPtr DOScale(const TransformRef& transform, float endValue, float duration);  // uniform
FloatTweener DOScaleX(const TransformRef& transform, float endValue, float duration);
FloatTweener DOScaleY(const TransformRef& transform, float endValue, float duration);
FloatTweener DOScaleZ(const TransformRef& transform, float endValue, float duration);

// Euler angles in degrees; the end is exactly the rotation of `endValue`.
CurveTweenerPtr DORotate(const TransformRef& transform, Engine::Vector3 endValue, float duration,
                         RotateMode mode = RotateMode::Fast);
CurveTweenerPtr DOLocalRotate(const TransformRef& transform, Engine::Vector3 endValue, float duration,
                              RotateMode mode = RotateMode::Fast);
QuaternionTweener DORotateQuaternion(const TransformRef& transform, Engine::Quaternion endValue,
                                     float duration);
QuaternionTweener DOLocalRotateQuaternion(const TransformRef& transform, Engine::Quaternion endValue,
                                          float duration);

CurveTweenerPtr DOShakePosition(const TransformRef& transform, float duration, Engine::Vector3 strength,
                                ShakeSettings settings = {});
CurveTweenerPtr DOShakePosition(const TransformRef& transform, float duration, float strength = 1,
                                ShakeSettings settings = {});
CurveTweenerPtr DOPath(const TransformRef& transform, std::vector<Engine::Vector3> waypoints, float duration,
                       PathType type = PathType::CatmullRom, int resolution = 10);
CurveTweenerPtr DOLocalPath(const TransformRef& transform, std::vector<Engine::Vector3> waypoints,
                            float duration, PathType type = PathType::CatmullRom, int resolution = 10);

Vector2TweenerPtr DOAnchorPos(const RectTransformRef& rect, Engine::Vector2 endValue, float duration);
FloatTweener DOAnchorPosX(const RectTransformRef& rect, float endValue, float duration);
FloatTweener DOAnchorPosY(const RectTransformRef& rect, float endValue, float duration);
Vector2TweenerPtr DOSizeDelta(const RectTransformRef& rect, Engine::Vector2 endValue, float duration);
// The rectangle's width or height, whatever its anchors (through SetSizeWithCurrentAnchors).
FloatTweener DOWidth(const RectTransformRef& rect, float endValue, float duration);
FloatTweener DOHeight(const RectTransformRef& rect, float endValue, float duration);
CurveTweenerPtr DOShakeAnchorPos(const RectTransformRef& rect, float duration, Engine::Vector2 strength,
                                 ShakeSettings settings = {});

}  // namespace Tween
