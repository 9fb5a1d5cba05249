// Speed of the blurred backdrop of modals on a 1080 x 1920 frame headless: a full-screen backdrop
// over a camera's clear and a patterned image, at the blur size the modals use and at 0 (the
// backdrop copy alone). The frame with no backdrop is the baseline to subtract.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_rects.h"
#include "bench_render_world.h"
#include "engine/clock.h"
#include "engine/objects/objects.h"
#include "engine/player_loop.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/display_size.h"
#include "engine/rendering/graphics_device.h"
#include "engine/rendering/material.h"
#include "engine/rendering/scene_renderer.h"
#include "engine/rendering/texture_2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"

namespace {

using namespace Engine;

constexpr int kWidth = 1080, kHeight = 1920;

struct World : Bench::RenderWorld {
    // `blurSize` below 0: no backdrop.
    explicit World(float blurSize) : RenderWorld(kWidth, kHeight) {
        auto camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(Color(0.95f, 0.93f, 0.98f));
        auto canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<UI::Canvas>();
        auto texture = std::make_shared<Texture2D>(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                texture->SetPixel(x, y, (x + y) % 2 ? Color::White() : Color(0.3f, 0.5f, 0.9f));
        texture->Apply();
        auto pattern = Bench::PlaceRect("Pattern", canvas->Transform(), {0, 0}, {kWidth, kHeight});
        pattern->GameObject().AddComponent<UI::RawImage>()->SetTexture(texture);
        if (blurSize >= 0) {
            auto material = std::make_shared<Material>(
                Shader::Create("UI/Blur", {{"_Color", ShaderPropertyType::Color, Vector4(1, 1, 1, 1)},
                                           {"_Size", ShaderPropertyType::Float, 0.0f}}));
            material->SetColor("_Color", Color(0.35f, 0.3f, 0.5f, 0.6f));
            material->SetFloat("_Size", blurSize);
            auto backdrop = Bench::PlaceRect("Backdrop", canvas->Transform(), {0, 0}, {kWidth, kHeight});
            backdrop->GameObject().AddComponent<UI::Image>()->SetMaterial(material);
        }
        UI::Canvas::ForceUpdateCanvases();
    }
};

void BM_BlurredBackdropFrame(benchmark::State& state) {
    World world(static_cast<float>(state.range(0)) - 1);
    world.Frame();
    for (auto _ : state) world.Frame();
}
// Arguments: blur size + 1 (0: no backdrop).
BENCHMARK(BM_BlurredBackdropFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(5)
    ->Arg(17)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
