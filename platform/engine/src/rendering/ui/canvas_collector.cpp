/*
 * Turns the active canvases into draw batches, for one camera or, with a null camera, for the
 * overlay. Collect picks the canvases that sort themselves, orders them and walks each one's
 * object tree with Visit, which carries clip rect and mask depth down in a Scope and passes drawn
 * graphics to AddGraphic. AddGraphic builds vertices in `_scratch` and appends them to the
 * caller's batches. Collect sets `_batches` and `_world` for the length of the walk, so the other
 * two methods depend on being called from it.
 */
#include "rendering/ui/canvas_collector.h"

#include <algorithm>
#include <cmath>

#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/rendering/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"
#include "rendering/ui/image_mesh.h"

namespace Engine::UiDraw {
namespace {

// The screen pixels of `rect`'s local rect less `padding` (left, bottom, right, top).
ClipRect ScreenRect(const RectTransform& rect, Vector4 padding) {
    const Rect r = rect.Rect();
    const Matrix4x4& toScreen = rect.LocalToWorldMatrix();
    const Vector3 a = toScreen.MultiplyPoint3x4({r.XMin() + padding.x, r.YMin() + padding.y, 0});
    const Vector3 b = toScreen.MultiplyPoint3x4({r.XMax() - padding.z, r.YMax() - padding.w, 0});
    // The edges are rounded, not the size: 10.4 to 20.6 gives 10 to 21, so 11 wide, and rects that
    // share an edge still meet. Min and max keep the order right under a negative scale.
    const int x0 = static_cast<int>(std::lround(std::min(a.x, b.x)));
    const int y0 = static_cast<int>(std::lround(std::min(a.y, b.y)));
    const int x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
    const int y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Rects that don't meet give zero size: x 0 to 10 against 20 to 25 yields 10 - 20, raised to 0.
// That is still a clip, one that lets nothing through, unlike an unset one.
ClipRect Intersect(const ClipRect& a, const ClipRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// A nested canvas without its own sorting is left out here and drawn in the walk of the canvas
// above it.
bool SortsItself(const UI::Canvas& canvas) {
    return canvas.IsActiveAndEnabled() && (canvas.IsRootCanvas() || canvas.OverrideSorting());
}

// The camera a screen-space camera canvas draws with; null when it draws as an overlay.
const Camera* CameraOf(UI::Canvas& canvas) {
    const auto camera = canvas.RootCanvas().WorldCamera();
    return camera && camera->IsActiveAndEnabled() ? camera.Get() : nullptr;
}

bool Seen(const Camera& camera, const UI::Canvas& canvas) {
    return (camera.CullingMask() & (1 << canvas.GameObject().Layer())) != 0;
}

}  // namespace

void CanvasCollector::Collect(BatchList& batches, const Camera* camera) {
    _batches = &batches;
    std::vector<UI::Canvas*> world, screen;
    for (UI::Canvas* canvas : UI::Canvas::AllCanvases()) {
        if (!SortsItself(*canvas)) continue;
        const UI::RenderMode mode = canvas->RenderMode();
        // World canvases need a camera that sees their layer. A camera canvas goes with its own
        // camera alone, but without a usable one it falls through to the last branch and draws as
        // an overlay.
        if (mode == UI::RenderMode::WorldSpace) {
            if (camera && Seen(*camera, *canvas)) world.push_back(canvas);
        } else if (mode == UI::RenderMode::ScreenSpaceCamera && CameraOf(*canvas)) {
            if (CameraOf(*canvas) == camera) screen.push_back(canvas);
        } else if (!camera) {
            screen.push_back(canvas);
        }
    }
    std::stable_sort(screen.begin(), screen.end(), [](UI::Canvas* a, UI::Canvas* b) {
        const bool aOverlay = a->RenderMode() == UI::RenderMode::ScreenSpaceOverlay;
        const bool bOverlay = b->RenderMode() == UI::RenderMode::ScreenSpaceOverlay;
        // Camera canvases come before overlays, so that overlays cover them.
        if (aOverlay != bOverlay) return bOverlay;
        return a->SortingOrder() < b->SortingOrder();
    });
    if (camera) {
        const Vector3 eye = camera->Transform().Position(), forward = camera->Transform().Forward();
        const auto distance = [&](UI::Canvas* c) {
            return Vector3::Dot(c->Transform().Position() - eye, forward);
        };
        std::stable_sort(world.begin(), world.end(), [&](UI::Canvas* a, UI::Canvas* b) {
            if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
            // Farther first, measured along the view direction: with equal orders, 10 units ahead
            // draws before 4, and the nearer canvas covers it.
            return distance(a) > distance(b);
        });
    }
    _world = true;
    // The empty scope frees even nested sorting canvases from the clips and masks above them.
    for (UI::Canvas* canvas : world) Visit(canvas->GameObject(), *canvas, {});
    _world = false;
    for (UI::Canvas* canvas : screen) Visit(canvas->GameObject(), *canvas, {});
    _batches = nullptr;
}

// The scope is passed by value, so a clip or mask reaches the object and its children but not its
// siblings.
void CanvasCollector::Visit(GameObject& object, const UI::Canvas& canvas, Scope scope) {
    if (!object.ActiveInHierarchy()) return;
    if (&object != &canvas.GameObject()) {
        const auto nested = object.GetComponent<UI::Canvas>();
        // Collect treats such a canvas as an entry of its own; going on here could draw it twice.
        if (nested && nested->IsActiveAndEnabled() && nested->OverrideSorting()) return;
    }
    const auto* rect = dynamic_cast<const RectTransform*>(&object.Transform());
    if (const auto clip = object.GetComponent<UI::RectMask2D>(); clip && clip->IsActiveAndEnabled() && rect) {
        const ClipRect area = ScreenRect(*rect, clip->Padding());
        scope.clip = scope.clip ? Intersect(*scope.clip, area) : area;
    }
    const auto graphic = object.GetComponent<UI::Graphic>();
    const bool drawn = graphic && graphic->IsActiveAndEnabled();
    const auto mask = object.GetComponent<UI::Mask>();
    // A mask without a drawn graphic has no shape to write, so its children draw unmasked.
    const bool masking = drawn && mask && mask->IsActiveAndEnabled();
    if (masking) {
        AddGraphic(*graphic, canvas,
                   {.clip = scope.clip,
                    .depth = scope.depth,
                    .step = MaskStep::Push,
                    .colorWrite = mask->ShowMaskGraphic()});
        ++scope.depth;
    } else if (drawn) {
        AddGraphic(*graphic, canvas, {.clip = scope.clip, .depth = scope.depth});
    }
    for (const auto& child : object.Transform().ChildObjects()) Visit(*child, canvas, scope);
    // The same shape is taken away one level deeper than it was pushed: a top mask pushes at 0,
    // its children draw at 1 and it pops at 1; a mask nested in it uses 1, 2 and 2.
    if (masking)
        AddGraphic(*graphic, canvas,
                   {.clip = scope.clip, .depth = scope.depth, .step = MaskStep::Pop, .colorWrite = false});
}

void CanvasCollector::AddGraphic(const UI::Graphic& graphic, const UI::Canvas& canvas, DrawState state) {
    Color color = graphic.Color() * graphic.CanvasRendererColor();
    color.a *= UI::CanvasGroup::GroupAlpha(graphic.GameObject());
    // A transparent graphic still writes its mask's stencil.
    if (color.a <= 0 && state.step == MaskStep::Draw) return;
    const RectTransform& rect = graphic.RectTransform();
    const Matrix4x4& toScreen = rect.LocalToWorldMatrix();
    const auto material = graphic.Material();
    state.material = material.get();
    // Part of the state, so world and screen vertices never share a batch.
    state.world = _world;
    _scratch.clear();
    if (const auto* image = dynamic_cast<const UI::Image*>(&graphic)) {
        const auto sprite = image->ActiveSprite();
        std::shared_ptr<Texture> texture = sprite ? sprite->texture : nullptr;
        state.texture = texture.get();
        AddImage(_scratch, *image, rect.Rect(), color);
        _batches->Add(state, texture, material, _scratch, toScreen, _world);
    } else if (const auto* raw = dynamic_cast<const UI::RawImage*>(&graphic)) {
        state.texture = raw->Texture().get();
        AddRawImage(_scratch, *raw, rect.Rect(), color);
        _batches->Add(state, raw->Texture(), material, _scratch, toScreen, _world);
    } else if (const auto* text = dynamic_cast<const UI::Text*>(&graphic)) {
        const Text::TextLayout layout = _text.Layout(*text, rect.Rect(), color, canvas.ScaleFactor());
        // Runs of glyphs on one atlas page.
        for (std::size_t first = 0; first < layout.quads.size();) {
            // Pages 0, 0, 1, 0 make three runs, not two, which keeps the glyph order. `end` moves
            // at least one quad, so the loop finishes.
            const int page = layout.quads[first].page;
            std::size_t end = first;
            _scratch.clear();
            for (; end < layout.quads.size() && layout.quads[end].page == page; ++end)
                AddQuad(_scratch, layout.quads[end].rect, layout.quads[end].uv, layout.quads[end].color);
            const auto& texture = _text.Page(page);
            state.texture = texture.get();
            _batches->Add(state, texture, material, _scratch, toScreen, _world);
            first = end;
        }
    }
}

}  // namespace Engine::UiDraw
