// Speed of deforming a 5,000-vertex mesh each frame: 3 blend shapes at changing weights, then 8
// bones bending along its length (two bones a vertex). "Deform" is the CPU work alone; "Frame"
// draws it headless too, with the upload of the deformed vertices (a 256 x 256 display).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/clock.h"
#include "engine/objects/objects.h"
#include "engine/player_loop.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/display_size.h"
#include "engine/rendering/graphics_device.h"
#include "engine/rendering/material.h"
#include "engine/rendering/scene_renderer.h"
#include "engine/rendering/skinned_mesh_renderer.h"

namespace {

using namespace Engine;

// kBones is also the strip's length, so changing it alters both the rig and the geometry. 50
// columns by 100 rows give the 5,000 vertices.
constexpr int kColumns = 50, kRows = 100, kBones = 8, kShapes = 3;

// A strip 1 wide and 8 long up the y axis, one bone per unit of length.
std::shared_ptr<Mesh> Strip() {
    std::vector<Vector3> positions, normals;
    std::vector<BoneWeight> weights;
    for (int row = 0; row < kRows; ++row) {
        // Dividing by kRows - 1 puts the last row exactly at the far end, y = 8, with rows about
        // 0.08 apart.
        const float y = static_cast<float>(row) / (kRows - 1) * kBones;
        // The last row's y of 8 would name a ninth bone, so it is held to bone 7 and its share
        // becomes 1.
        const int bone = std::min(static_cast<int>(y), kBones - 1);
        const float share = y - static_cast<float>(bone);
        for (int column = 0; column < kColumns; ++column) {
            positions.push_back({static_cast<float>(column) / (kColumns - 1) - 0.5f, y, 0});
            normals.push_back({0, 0, -1});
            // The weight slides linearly from a bone to the next one up and the two shares add up
            // to 1. Row 50 has y of about 4.04, so it takes 0.96 of bone 4 and 0.04 of bone 5.
            // Above y = 7 both slots name bone 7, which then carries the full weight.
            weights.push_back({bone, std::min(bone + 1, kBones - 1), 0, 0, 1 - share, share, 0, 0});
        }
    }
    std::vector<int> triangles;
    for (int row = 0; row + 1 < kRows; ++row)
        for (int column = 0; column + 1 < kColumns; ++column) {
            const int a = row * kColumns + column, b = a + kColumns;
            // Two triangles per grid cell, split along the diagonal from a to b + 1; b is the
            // vertex one row above a.
            triangles.insert(triangles.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    auto mesh = std::make_shared<Mesh>();
    // Taken before the positions are moved away, because the blend shapes below need one delta per
    // vertex.
    const auto count = positions.size();
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetTriangles(std::move(triangles));
    mesh->SetBoneWeights(std::move(weights));
    std::vector<Matrix4x4> bindposes;
    for (int i = 0; i < kBones; ++i)
        bindposes.push_back(Matrix4x4::Translate({0, -static_cast<float>(i), 0}));
    mesh->SetBindposes(std::move(bindposes));
    for (int shape = 0; shape < kShapes; ++shape)
        mesh->AddBlendShapeFrame("Shape" + std::to_string(shape), 100,
                                 std::vector<Vector3>(count, {0.1f * static_cast<float>(shape + 1), 0, 0.2f}),
                                 std::vector<Vector3>(count, {0, 0.1f, 0}));
    return mesh;
}

struct World {
    World() {
        DisplaySize::Set(256, 256);
        auto cameraObject = GameObject::Create("Camera");
        // Level with the middle of the 8-unit strip, on the side its normals face.
        cameraObject->Transform().SetLocalPosition({0, 4, -12});
        auto camera = cameraObject->AddComponent<Camera>();
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        auto object = GameObject::Create("Strip");
        renderer = object->AddComponent<SkinnedMeshRenderer>();
        renderer->SetSharedMesh(Strip());
        renderer->SetSharedMaterial(std::make_shared<Material>(Shader::Create("Mooble/Lit")));
        Transform* parent = &object->Transform();
        std::vector<Ref<Transform>> bones;
        // Each bone is a child of the one before, one unit above it, so rotations add up along the
        // chain.
        for (int i = 0; i < kBones; ++i) {
            auto bone = GameObject::Create("Bone" + std::to_string(i), *parent);
            bone->Transform().SetLocalPosition({0, i == 0 ? 0.0f : 1.0f, 0});
            bones.emplace_back(&bone->Transform());
            parent = &bone->Transform();
        }
        renderer->SetBones(bones);
        renderer->SetRootBone(bones[0]);
    }
    ~World() { DisplaySize::Reset(); }

    // New weights and a new bend, as an animation gives every frame.
    void Animate() {
        ++frame;
        // The sine keeps weights between 0 and 100, and adding the shape's index puts the shapes
        // out of step. In frame 1 they are about 92, 95 and 57.
        for (int shape = 0; shape < kShapes; ++shape)
            renderer->SetBlendShapeWeight(shape, 50 + 50 * std::sin(static_cast<float>(frame + shape)));
        // Bone 0 stays still as the base. The other seven turn by the same angle, at most 10
        // degrees each, so the tip can lean by up to 70.
        for (std::size_t i = 1; i < renderer->Bones().size(); ++i)
            renderer->Bones()[i]->SetLocalEulerAngles(
                {0, 0, 10 * std::sin(static_cast<float>(frame) * 0.1f)});
    }

    // These are built before the constructor's body runs, so the registry is already there when it
    // creates objects.
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    PlayerLoop loop{clock};
    SceneRegistry registry{&loop};
    Ref<SkinnedMeshRenderer> renderer;
    int frame = 0;
};

void BM_SkinningDeform(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        // Inside the timed loop, so the cost of setting weights and angles is part of the result.
        world.Animate();
        benchmark::DoNotOptimize(world.renderer->Deformed().positions.data());
    }
    state.counters["vertices"] = kColumns * kRows;
}
BENCHMARK(BM_SkinningDeform)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SkinningFrame(benchmark::State& state) {
    World world;
    auto device = GraphicsDevice::Headless();
    // Refers to the device, which is declared first so that it outlives the renderer.
    SceneRenderer renderer{*device, SceneRenderer::DefaultShaderFolder()};
    // One frame before timing starts, so that first-frame work stays out of the measurement.
    renderer.RenderFrame();
    for (auto _ : state) {
        world.Animate();
        renderer.RenderFrame();
        // Waits for the frame, so that each iteration covers its completion and not just its
        // submission.
        renderer.Finish();
    }
    state.counters["draw_calls"] = renderer.LastFrame().drawCalls;
}
BENCHMARK(BM_SkinningFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
