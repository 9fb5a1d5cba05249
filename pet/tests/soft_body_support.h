#pragma once
// Soft bodies for tests and benchmarks: connections baked along a mesh's edges (as the content
// tool bakes the pet's), a world on the virtual loop to put bodies in, the generated pet body, and
// the squish values the pet installs.
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/assets/model.h"
#include "engine/jobs/parallel_for.h"
#include "engine/objects/objects.h"
#include "engine/rendering/mesh.h"
#include "engine/rendering/mesh_filter.h"
#include "engine/rendering/skinned_mesh_renderer.h"
#include "engine/testing/temp_dir.h"
#include "engine/testing/virtual_loop.h"
#include "engine/time.h"
#include "pet/squish/baked_connections_reader.h"
#include "pet/squish/squishable_mesh_updater.h"
#include "pet/squish/updateable_mesh.h"
#include "pet_content/output.h"
#include "pet_content/pet.h"

namespace SoftBodyTesting {

using namespace Game::Squishing;
using Engine::Vector3;

// The values the pet's squish installer starts with.
struct SquishSettings {
    float springForce = 3000, dampingRate = 0.9f, elasticity = 1, lockingElasticity = 0.005f,
          maxBackwardOffset = 0.7f;
};

inline std::shared_ptr<SquishableMeshUpdater> MakeUpdater(int vertices, SquishSettings s = {}) {
    return std::make_shared<SquishableMeshUpdater>(vertices, s.maxBackwardOffset, s.lockingElasticity,
                                                   s.springForce, s.dampingRate, s.elasticity);
}

// Springs along the edges between welded positions, the same for every copy of a position;
// staticity by rest height.
template <class Staticity>
std::shared_ptr<UpdateableMeshBakedConnections> BakeEdges(const Engine::Mesh& mesh, int chunkSize,
                                                          Staticity staticity) {
    const auto& positions = mesh.Vertices();
    const int count = mesh.VertexCount();
    std::map<std::tuple<float, float, float>, int> first;
    std::vector<int> welded(static_cast<std::size_t>(count));
    for (int v = 0; v < count; ++v) {
        const auto& p = positions[static_cast<std::size_t>(v)];
        welded[static_cast<std::size_t>(v)] = first.try_emplace({p.x, p.y, p.z}, v).first->second;
    }
    std::vector<std::set<int>> neighbours(static_cast<std::size_t>(count));
    std::vector<std::vector<int>> copies(static_cast<std::size_t>(count));
    const auto& triangles = mesh.Triangles();
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
        for (std::size_t k = 0; k < 3; ++k) {
            const int a = welded[static_cast<std::size_t>(triangles[t + k])];
            const int b = welded[static_cast<std::size_t>(triangles[t + (k + 1) % 3])];
            if (a == b) continue;
            neighbours[static_cast<std::size_t>(a)].insert(b);
            neighbours[static_cast<std::size_t>(b)].insert(a);
        }
    for (int v = 0; v < count; ++v)
        copies[static_cast<std::size_t>(welded[static_cast<std::size_t>(v)])].push_back(v);
    auto baked = std::make_shared<UpdateableMeshBakedConnections>();
    baked->chunkSize = chunkSize;
    baked->data.resize(static_cast<std::size_t>(count * chunkSize));
    for (int v = 0; v < count; ++v) {
        const int w = welded[static_cast<std::size_t>(v)];
        JoinedVertices joined;
        for (int other : copies[static_cast<std::size_t>(w)])
            if (other != v) {
                if (!joined.vertices) joined.vertices.emplace();
                joined.vertices->push_back(other);
            }
        baked->joinedVertices.push_back(std::move(joined));
        int slot = 0;
        for (int n : neighbours[static_cast<std::size_t>(w)]) {
            if (slot == chunkSize) break;
            auto& c = baked->data[static_cast<std::size_t>(v * chunkSize + slot++)];
            c.isSetted = 1;
            c.vertexIndex = n;
            c.offset = positions[static_cast<std::size_t>(n)] - positions[static_cast<std::size_t>(v)];
            c.distance = c.offset.Magnitude();
        }
        baked->verticesStaticity.push_back(staticity(positions[static_cast<std::size_t>(v)]));
    }
    return baked;
}

// The generated pet: its model, its baked connections and key points, written once per test program.
struct PetFiles {
    std::filesystem::path model, connections, keyPoints;
};
inline const PetFiles& GeneratedPet() {
    static const StorageTesting::TempDir folder;
    static const PetFiles files = [] {
        PetContent::Output output(folder.Path());
        PetContent::WritePet(output);
        output.Finish();
        return PetFiles{folder.Path() / "pet/pet.glb", folder.Path() / "pet/body_connections.json",
                        folder.Path() / "pet/body_key_points.json"};
    }();
    return files;
}

// A scene on the virtual loop, one physics step a frame.
class SoftBodyWorld {
  public:
    static constexpr double kStep = 0.02;

    SoftBodyWorld() { Engine::Time::SetFixedDeltaTime(static_cast<float>(kStep)); }

    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) loop.RunFrame(Engine::Time::FixedDeltaTime());
    }

    // A plain mesh on its own object; the body starts in the next frame.
    Engine::Ref<UpdateableMesh> AddBody(std::shared_ptr<Engine::Mesh> mesh,
                                        std::shared_ptr<const UpdateableMeshBakedConnections> baked) {
        auto object = Engine::GameObject::Create("Body");
        object->AddComponent<Engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
        auto body = object->AddComponent<UpdateableMesh>();
        body->bakedConnections = std::move(baked);
        return body;
    }

    // The generated pet's skinned body mesh with its baked connections.
    Engine::Ref<UpdateableMesh> AddPetBody() {
        const auto& files = GeneratedPet();
        auto model = Engine::Gltf::Load(files.model);
        pet = model->Build();
        for (auto& renderer : pet->GetComponentsInChildren<Engine::SkinnedMeshRenderer>())
            if (renderer->GameObject().Name() == PetContent::kBodyNode) {
                auto body = renderer->GameObject().AddComponent<UpdateableMesh>();
                body->bakedConnections = BakedConnectionsReader::Load(files.connections);
                return body;
            }
        throw std::runtime_error("the generated pet has no body mesh");
    }

    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry scenes{&loop.Loop()};
    Engine::Ref<Engine::GameObject> pet;
};

// Largest distance of any current vertex from its rest position.
inline float LargestDisplacement(const UpdateableMesh& body) {
    const auto current = body.CurrentVertices().AsSpan();
    const auto rest = body.OriginalVertices().AsSpan();
    float largest = 0;
    for (std::size_t i = 0; i < current.size(); ++i)
        largest = std::max(largest, (current[i] - rest[i]).Magnitude());
    return largest;
}

}  // namespace SoftBodyTesting
