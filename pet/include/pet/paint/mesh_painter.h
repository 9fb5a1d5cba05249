#pragma once
// Turns screen positions into strokes on the paintable object under them: a ray from the main
// camera finds the object and the texture coordinate there. Call Paint for every position while
// the pointer is held and Stop when it is released.
#include "engine/math/vector3.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/rendering/camera.h"
#include "pet/paint/mesh_paint_item.h"

namespace Game::Paint {

class MeshPainter : public Engine::Behaviour {
  public:
    // Screen pixels. A position within 1e-5 px of the previous one is dropped before any ray.
    void Paint(Engine::Vector3 mousePosition);
    void Stop();

    const Engine::Ref<MeshPaintItem>& PaintItem() const { return _paintItem; }

  protected:
    void Start() override { _camera = Engine::Camera::Main(); }

  private:
    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<MeshPaintItem> _paintItem;
    Engine::Vector3 _prevPos{};
};

}  // namespace Game::Paint
