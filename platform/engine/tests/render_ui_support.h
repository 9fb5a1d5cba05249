#pragma once
// UI image tests: a 128 x 128 display and screen with a camera clearing it, canvases and graphics
// placed by their pixel rects, and sprites made in code.
#include <cmath>
#include <memory>
#include <string>

#include "engine/rendering/display_size.h"
#include "engine/rendering/texture_2d.h"
#include "engine/testing/ui_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "render_image_support.h"
#include "render_scene_support.h"

namespace RenderTest {

class UiImageTest : public SceneTest {
  public:
    static constexpr int kUiSize = 128;

  protected:
    void SetUp() override {
        SceneTest::SetUp();
        Engine::DisplaySize::Set(kUiSize, kUiSize);
        Engine::Screen::SetSize(kUiSize, kUiSize);
        OrthoCamera("Camera", Engine::Color(0.93f, 0.95f, 0.98f, 1));
    }
    void TearDown() override {
        Engine::Screen::Reset();
        SceneTest::TearDown();
    }

  public:
    static Engine::Ref<Engine::UI::Canvas> MakeCanvas(const std::string& name, int sortingOrder = 0) {
        auto object = Engine::GameObject::Create(name);
        object->AddComponent<Engine::RectTransform>();
        auto canvas = object->AddComponent<Engine::UI::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        return canvas;
    }
    template <class Parent>
    static Engine::Ref<Engine::RectTransform> MakeRect(const std::string& name, const Parent& parent,
                                                       Engine::Rect area) {
        return UiTest::UiWorld::MakeRect(name, parent, area);
    }
    template <class Parent>
    static Engine::Ref<Engine::UI::Image> MakeImage(const std::string& name, const Parent& parent,
                                                    Engine::Rect area,
                                                    std::shared_ptr<Engine::Sprite> sprite = nullptr,
                                                    Engine::Color color = Engine::Color::White()) {
        auto image = UiTest::UiWorld::MakeImage(name, parent, area);
        image->SetSprite(std::move(sprite));
        image->SetColor(color);
        return image;
    }

  protected:
    Engine::PixelBuffer Draw() {
        Engine::UI::Canvas::ForceUpdateCanvases();
        renderer->RenderFrame();
        return renderer->ReadDisplay();
    }
};

// A white rounded panel with a darker rim, `size` pixels square; its border covers the corners.
inline std::shared_ptr<Engine::Sprite> RoundedPanel(int size = 32, float radius = 10) {
    auto texture = std::make_shared<Engine::Texture2D>(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance outside the rounded rect inset by the radius (negative inside).
            const float cx = std::max({radius - (x + 0.5f), 0.0f, (x + 0.5f) - (size - radius)});
            const float cy = std::max({radius - (y + 0.5f), 0.0f, (y + 0.5f) - (size - radius)});
            const float edge = std::sqrt(cx * cx + cy * cy) - radius;
            const float alpha = Engine::Mathf::Clamp01(0.5f - edge);
            const float shade = edge > -2.5f ? 0.55f : 1.0f;
            texture->SetPixel(x, y, Engine::Color(shade, shade, shade, alpha));
        }
    }
    texture->Apply();
    const float border = radius + 2;
    return Engine::Sprite::Create("panel", Engine::Rect(0, 0, size, size), {border, border, border, border},
                                  100, texture);
}

// A 16 x 16 sprite of four coloured quadrants, cut from the middle of a larger texture whose
// outside is black (any texel read from outside the sprite's rect shows).
inline std::shared_ptr<Engine::Sprite> Quadrants() {
    auto texture = std::make_shared<Engine::Texture2D>(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            Engine::Color color = Engine::Color::Black();
            if (x >= 8 && x < 24 && y >= 8 && y < 24) {
                const bool right = x >= 16, top = y >= 16;
                color = top ? (right ? Engine::Color(1, 0.8f, 0.1f) : Engine::Color(0.2f, 0.5f, 1))
                            : (right ? Engine::Color(0.3f, 0.8f, 0.3f) : Engine::Color(0.9f, 0.2f, 0.3f));
            }
            texture->SetPixel(x, y, color);
        }
    }
    texture->SetFilterMode(Engine::FilterMode::Point);
    texture->Apply();
    return Engine::Sprite::Create("quadrants", Engine::Rect(8, 8, 16, 16), {}, 100, texture);
}

}  // namespace RenderTest
