/*
 * Keeps the links between a curve and its points: cloning passes each stored reference through the
 * clone map, and a point looks for its drawer on its direct parent only.
 */
#include "ui/utils/bezier_drawer.h"

#include "engine/log.h"
#include "engine/objects/instantiate.h"

namespace Utils {

void BezierDrawer::RemapReferences(const Engine::CloneMap& map) {
    startPoint = map.Map(startPoint);
    endPoint = map.Map(endPoint);
    startPointControl = map.Map(startPointControl);
    endPointControl = map.Map(endPointControl);
}

void BezierPoint::OnValidate() {
    Engine::Ref<BezierDrawer> drawer;
    if (auto parent = Transform().Parent()) drawer = parent->GetComponent<BezierDrawer>();
    if (!drawer) {
        Engine::Debug::LogError("Parent object is not BezierDrawer");
        // Leaving here keeps whatever drawer was stored before.
        return;
    }
    bezierDrawer = drawer;
}

void BezierPoint::RemapReferences(const Engine::CloneMap& map) {
    bezierDrawer = map.Map(bezierDrawer);
}

}  // namespace Utils
