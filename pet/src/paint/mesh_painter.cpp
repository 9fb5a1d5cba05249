/*
 * Turns pointer positions into paint: a ray is cast through the camera, and the paint item it hits
 * receives the hit. The last item painted is remembered so that Stop can end its stroke.
 */
#include "pet/paint/mesh_painter.h"

#include "engine/log.h"
#include "engine/objects/game_object.h"
#include "engine/physics/collider.h"

namespace Game::Paint {

namespace {
constexpr float kSamePosition = 1e-10f;
}  // namespace

void MeshPainter::Paint(Engine::Vector3 mousePosition) {
    if ((mousePosition - _prevPos).SqrMagnitude() < kSamePosition) return;
    // Stored before the raycast, so a resting pointer that misses is not cast and logged again.
    _prevPos = mousePosition;
    Engine::RaycastHit hit;
    if (!_camera || !Engine::Physics::Raycast(_camera->ScreenPointToRay(mousePosition), hit)) {
        Engine::Debug::Log("[Paint] raycast hit hit nothing");
        return;
    }
    auto item = hit.collider->GetComponent<MeshPaintItem>();
    if (!item) {
        Engine::Debug::Log("[Paint] mesh paint item not found on " + hit.collider->GameObject().Name());
        return;
    }
    _paintItem = item;
    item->Paint(hit);
}

void MeshPainter::Stop() {
    if (auto item = _paintItem.Lock()) item->Stop();
    _paintItem = {};
}

}  // namespace Game::Paint
