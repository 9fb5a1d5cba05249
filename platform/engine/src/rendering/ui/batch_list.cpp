/*
 * Appends transformed vertices to one shared array and records runs of them as batches.
 */
#include "rendering/ui/batch_list.h"

namespace Engine::UiDraw {

void BatchList::Add(const DrawState& state, const std::shared_ptr<Texture>& texture,
                    const std::shared_ptr<Material>& material, const Vertices& local,
                    const Matrix4x4& toScreen, bool depth) {
    if (local.empty()) return;
    const int first = static_cast<int>(_vertices.size());
    for (Vertex vertex : local) {
        const Vector3 p = toScreen.MultiplyPoint3x4({vertex.x, vertex.y, 0});
        vertex.x = p.x;
        vertex.y = p.y;
        vertex.z = depth ? p.z : 0;
        _vertices.push_back(vertex);
    }
    const int count = static_cast<int>(local.size());
    // Only the last batch is tried, as merging further back would change drawing order. Two
    // 6-vertex draws of one state give first 0, count 12; a third with another state starts at 12.
    if (!_batches.empty() && _batches.back().state == state) {
        _batches.back().count += count;
        return;
    }
    // The shared pointers keep both objects alive, so the raw addresses compared in `state` stay
    // unique.
    _batches.push_back({state, texture, material, first, count});
}

void BatchList::Clear() {
    _vertices.clear();
    _batches.clear();
}

}  // namespace Engine::UiDraw
