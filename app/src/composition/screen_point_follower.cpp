/*
 * Places its own transform where a target appears on screen through the main camera; without a
 * target or camera it stays where it was.
 */
#include "app/composition/screen_point_follower.h"

#include "engine/rendering/camera.h"
#include "engine/rendering/mesh.h"
#include "engine/rendering/mesh_filter.h"

namespace App {

void ScreenPointFollower::Follow() {
    auto camera = Engine::Camera::Main();
    if (!target || !camera) return;
    Engine::Vector3 world = target->Position();
    // Prefers the mesh's centre, since the target's own position may be off its visible shape.
    if (auto filter = target->GameObject().GetComponentInChildren<Engine::MeshFilter>();
        filter && filter->SharedMesh())
        world = filter->Transform().TransformPoint(filter->SharedMesh()->Bounds().Center());
    const Engine::Vector3 screen = camera->WorldToScreenPoint(world);
    // Overlay canvases are laid out in screen pixels.
    Transform().SetPosition({screen.x, screen.y, 0});
}

}  // namespace App
