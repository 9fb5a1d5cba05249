// Speed of a UI frame drawn headless: a 540 x 960 display under a canvas of 200 images of one
// sprite texture and 50 text blocks, over a camera's clear (the goal is at most 4 ms a frame on
// the software rasteriser). Counters: the frame's UI draw calls. The argument places the labels:
// 0 after all the images (images and glyphs each batch into one draw), 1 each on every fourth
// panel (image and glyph draws alternate). Labels keep their text, so after the first frame every
// glyph is in the atlas; the "Changing" case gives every label a new number each frame, as counters
// and timers do.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_rects.h"
#include "bench_render_world.h"
#include "engine/clock.h"
#include "engine/objects/objects.h"
#include "engine/player_loop.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/display_size.h"
#include "engine/rendering/graphics_device.h"
#include "engine/rendering/scene_renderer.h"
#include "engine/rendering/texture_2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"

namespace {

using namespace Engine;

constexpr int kWidth = 540, kHeight = 960;
constexpr int kImages = 200, kTexts = 50;

// A 64 x 64 white panel texture with a 16-pixel nine-slice border.
std::shared_ptr<Sprite> PanelSprite() {
    auto texture = std::make_shared<Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) texture->SetPixel(x, y, Color(1, 1, 1, (x + y) % 7 ? 1.0f : 0.8f));
    texture->Apply();
    return Sprite::Create("panel", Engine::Rect(0, 0, 64, 64), {16, 16, 16, 16}, 100, texture);
}

struct World : Bench::RenderWorld {
    explicit World(bool labelsOnPanels) : RenderWorld(kWidth, kHeight) {
        auto cameraObject = GameObject::Create("Camera");
        auto camera = cameraObject->AddComponent<Camera>();
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(Color(0.95f, 0.93f, 0.98f));
        auto canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<UI::Canvas>();
        const auto sprite = PanelSprite();
        // 10 columns of 20 panels of 50 x 44.
        std::vector<Ref<RectTransform>> panels;
        for (int i = 0; i < kImages; ++i) {
            auto rect = Bench::PlaceRect("Panel", canvasObject->Transform(),
                                         {(i % 10) * 54.0f, (i / 10) * 48.0f}, {50, 44});
            auto image = rect->GameObject().AddComponent<UI::Image>();
            image->SetSprite(sprite);
            image->SetType(i % 2 ? UI::Image::Type::Sliced : UI::Image::Type::Simple);
            image->SetColor(Color(0.6f + (i % 5) * 0.08f, 0.8f, 1 - (i % 3) * 0.1f));
            panels.push_back(rect);
        }
        for (int i = 0; i < kTexts; ++i) {
            auto rect = labelsOnPanels ? Bench::PlaceRect("Label", *panels[i * 4], {2, 2}, {46, 40})
                                       : Bench::PlaceRect("Label", canvasObject->Transform(),
                                                          {(i % 5) * 108.0f, (i / 5) * 96.0f}, {104, 40});
            auto text = rect->GameObject().AddComponent<UI::Text>();
            text->SetFontSize(16);
            text->SetAlignment(UI::TextAnchor::MiddleCenter);
            text->SetColor(Color(0.2f, 0.2f, 0.3f));
            text->SetText(i % 2 ? "Привет! Как дела?" : "Hello, <b>friend</b>!");
            labels.push_back(text);
        }
        UI::Canvas::ForceUpdateCanvases();
    }
    std::vector<Ref<UI::Text>> labels;
};

void BM_UiFrame(benchmark::State& state) {
    World world(state.range(0) != 0);
    world.Frame();
    for (auto _ : state) world.Frame();
    state.counters["ui_draw_calls"] = world.renderer.LastFrame().uiDrawCalls;
}
BENCHMARK(BM_UiFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_UiFrameChangingLabels(benchmark::State& state) {
    World world(state.range(0) != 0);
    world.Frame();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (std::size_t i = 0; i < world.labels.size(); ++i)
            world.labels[i]->SetText("Score " + std::to_string(frame + static_cast<int>(i)));
        world.Frame();
    }
    state.counters["ui_draw_calls"] = world.renderer.LastFrame().uiDrawCalls;
}
BENCHMARK(BM_UiFrameChangingLabels)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
