#pragma once
// The UI frame as draw batches: screen-pixel triangles in drawing order, with consecutive draws of
// one texture, material, clip rect and mask state merged into one batch (one draw call).
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "rendering/ui/ui_vertices.h"

namespace Engine {
class Texture;
class Material;
}  // namespace Engine

namespace Engine::UiDraw {

// Whole screen pixels a rect mask lets through.
struct ClipRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const ClipRect&, const ClipRect&) = default;
};

// Stencil masks nest: `depth` masks are open where a graphic draws. A mask's graphic adds one
// where it covers the open area (Push) and takes it away after what it masks (Pop).
enum class MaskStep { Draw, Push, Pop };

struct DrawState {
    const Texture* texture = nullptr;
    const Material* material = nullptr;
    std::optional<ClipRect> clip;
    int depth = 0;
    MaskStep step = MaskStep::Draw;
    bool colorWrite = true;
    // In world space (a world-space canvas), drawn through the camera's projection.
    bool world = false;
    friend bool operator==(const DrawState&, const DrawState&) = default;
};

struct Batch {
    DrawState state;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Material> material;
    int first = 0;
    int count = 0;
};

class BatchList {
  public:
    // `local` moved to screen pixels (or world space) by `toScreen`; z is kept only with `depth`.
    void Add(const DrawState& state, const std::shared_ptr<Texture>& texture,
             const std::shared_ptr<Material>& material, const Vertices& local, const Matrix4x4& toScreen,
             bool depth = false);
    void Clear();

    const Vertices& VerticesOf() const noexcept { return _vertices; }
    const std::vector<Batch>& Batches() const noexcept { return _batches; }

  private:
    Vertices _vertices;
    std::vector<Batch> _batches;
};

}  // namespace Engine::UiDraw
