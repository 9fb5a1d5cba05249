/*
 * Holds the display settings of sprite and texture graphics and marks what has to be rebuilt when
 * one changes. Changes of sprite, type or pixel scale dirty everything, while fill and aspect
 * settings dirty just the vertices. Preferred and native sizes come from the active sprite,
 * converted from pixels to layout units by one shared ratio.
 */
#include "engine/ui/image.h"

#include "engine/math/mathf.h"
#include "engine/ui/canvas.h"

namespace Engine::UI {

void Image::SetSprite(std::shared_ptr<Engine::Sprite> sprite) {
    if (_sprite == sprite) return;
    _sprite = std::move(sprite);
    SetAllDirty();
}

void Image::SetOverrideSprite(std::shared_ptr<Engine::Sprite> sprite) {
    if (_overrideSprite == sprite) return;
    _overrideSprite = std::move(sprite);
    SetAllDirty();
}

void Image::SetType(Image::Type type) {
    if (SetProperty(_type, type)) SetAllDirty();
}

void Image::SetFillMethod(Image::FillMethod method) {
    if (SetProperty(_fillMethod, method)) SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    // Clamped before the comparison, so going from 1 to 1.5 counts as no change and causes no
    // rebuild.
    if (SetProperty(_fillAmount, Mathf::Clamp01(amount))) SetVerticesDirty();
}

void Image::SetFillClockwise(bool clockwise) {
    if (SetProperty(_fillClockwise, clockwise)) SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
    if (SetProperty(_fillOrigin, origin)) SetVerticesDirty();
}

void Image::SetFillCenter(bool fill) {
    if (SetProperty(_fillCenter, fill)) SetVerticesDirty();
}

void Image::SetPreserveAspect(bool preserve) {
    if (SetProperty(_preserveAspect, preserve)) SetVerticesDirty();
}

void Image::SetPixelsPerUnitMultiplier(float multiplier) {
    // The floor of 0.01 keeps the divisor in PreferredSize above zero.
    if (SetProperty(_pixelsPerUnitMultiplier, Mathf::Max(0.01f, multiplier))) SetAllDirty();
}

float Image::PixelsPerUnit() const {
    const auto sprite = ActiveSprite();
    // Sprite and canvas each fall back to 100, so with neither the ratio is 1. A sprite at 200 on
    // a canvas at 100 gives 2, and 64 pixels then measure 32 units.
    const float spritePixelsPerUnit = sprite ? sprite->pixelsPerUnit : 100;
    const UI::Canvas* canvas = Canvas();
    const float reference = canvas ? canvas->ReferencePixelsPerUnit() : 100;
    return spritePixelsPerUnit / reference;
}

float Image::PreferredSize(int axis) const {
    const auto sprite = ActiveSprite();
    if (!sprite) return 0;
    if (_type == Type::Sliced || _type == Type::Tiled) {
        // Sliced and tiled sprites can stretch or repeat between their borders, so they ask just
        // for the two borders: 12 + 12 pixels at ratio 1 and multiplier 2 give 12 units.
        const float border =
            axis == 0 ? sprite->border.x + sprite->border.z : sprite->border.y + sprite->border.w;
        return border / (PixelsPerUnit() * _pixelsPerUnitMultiplier);
    }
    return (axis == 0 ? sprite->rect.width : sprite->rect.height) / PixelsPerUnit();
}

void Image::SetNativeSize() {
    const auto sprite = ActiveSprite();
    if (!sprite) return;
    auto& rect = RectTransform();
    const float ppu = PixelsPerUnit();
    // Both anchors must meet in one point first; with stretched anchors the size delta would be
    // added to the anchored span instead of being the full size.
    rect.SetAnchorMax(rect.AnchorMin());
    rect.SetSizeDelta({sprite->rect.width / ppu, sprite->rect.height / ppu});
    SetAllDirty();
}

void RawImage::SetTexture(std::shared_ptr<Engine::Texture> texture) {
    if (_texture == texture) return;
    _texture = std::move(texture);
    SetVerticesDirty();
    SetMaterialDirty();
}

void RawImage::SetUvRect(Engine::Rect uv) {
    if (_uvRect == uv) return;
    _uvRect = uv;
    SetVerticesDirty();
}

}  // namespace Engine::UI
