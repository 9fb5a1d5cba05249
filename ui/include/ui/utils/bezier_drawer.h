#pragma once
// A cubic curve placed in a scene by four objects: its two ends and their control points. The
// points follow the objects; the stored positions are the last placement saved with the scene.
// Each of the four objects carries a BezierPoint that knows the curve it shapes.
#include "engine/math/vector3.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/objects/transform.h"

namespace Utils {

class BezierDrawer : public Engine::Cloneable<BezierDrawer> {
  public:
    BezierDrawer() = default;
    BezierDrawer(const BezierDrawer&) = default;

    // World positions of the four objects.
    Engine::Vector3 StartPoint() const { return startPoint->Position(); }
    Engine::Vector3 EndPoint() const { return endPoint->Position(); }
    Engine::Vector3 StartPointControl() const { return startPointControl->Position(); }
    Engine::Vector3 EndPointControl() const { return endPointControl->Position(); }

    void RemapReferences(const Engine::CloneMap& map) override;

    Engine::Ref<Engine::Transform> startPoint;
    Engine::Ref<Engine::Transform> endPoint;
    Engine::Ref<Engine::Transform> startPointControl;
    Engine::Ref<Engine::Transform> endPointControl;

    Engine::Vector3 startPointPos;
    Engine::Vector3 endPointPos;
    Engine::Vector3 startPointControlPos;
    Engine::Vector3 endPointControlPos;
};

class BezierPoint : public Engine::Cloneable<BezierPoint> {
  public:
    BezierPoint() = default;
    BezierPoint(const BezierPoint&) = default;

    Engine::Ref<BezierDrawer> Drawer() const { return bezierDrawer; }

    // When the scene is edited: takes the curve of the parent object, or logs the error "Parent
    // object is not BezierDrawer".
    void OnValidate();

    void RemapReferences(const Engine::CloneMap& map) override;

  private:
    Engine::Ref<BezierDrawer> bezierDrawer;
};

}  // namespace Utils
