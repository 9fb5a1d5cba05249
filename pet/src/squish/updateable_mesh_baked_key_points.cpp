/*
 * Indexes the baked blends by vertex on first use; the pointers lead into verticesBlends, and a
 * duplicate index keeps its first entry.
 */
#include "pet/squish/updateable_mesh_baked_key_points.h"

namespace Game::Squishing {

const std::map<int, const VertexBlends*>& UpdateableMeshBakedKeyPoints::BlendsMap() const {
    if (!_blendsMap) {
        _blendsMap.emplace();
        for (const auto& blends : verticesBlends) _blendsMap->try_emplace(blends.vertexIndex, &blends);
    }
    return *_blendsMap;
}

}  // namespace Game::Squishing
