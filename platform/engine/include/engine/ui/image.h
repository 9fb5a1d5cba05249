#pragma once
// A sprite drawn in a rect: simple, nine-slice (sliced), tiled or filled (a fill amount reveals
// part of it). Its preferred size is the sprite's size in canvas units (the border for sliced and
// tiled images).
#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace Engine::UI {

class Image final : public Cloneable<Image, Graphic>, public ILayoutElement {
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Image() = default;
    Image(const Image&) = default;

    std::shared_ptr<Engine::Sprite> Sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Engine::Sprite> sprite);
    // Shown instead of the sprite while set (selectable sprite swaps).
    std::shared_ptr<Engine::Sprite> OverrideSprite() const { return _overrideSprite; }
    void SetOverrideSprite(std::shared_ptr<Engine::Sprite> sprite);
    std::shared_ptr<Engine::Sprite> ActiveSprite() const {
        return _overrideSprite ? _overrideSprite : _sprite;
    }

    Image::Type GetType() const { return _type; }
    void SetType(Image::Type type);
    Image::FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(Image::FillMethod method);
    // 0..1 (clamped).
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise);
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin);
    bool FillCenter() const { return _fillCenter; }
    void SetFillCenter(bool fill);
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve);
    float PixelsPerUnitMultiplier() const { return _pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float multiplier);

    // Sprite pixels per canvas unit.
    float PixelsPerUnit() const;
    // Sizes the rect to the sprite (keeping the anchors).
    void SetNativeSize();

    float MinWidth() const override { return 0; }
    float PreferredWidth() const override { return PreferredSize(0); }
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override { return PreferredSize(1); }
    float FlexibleHeight() const override { return -1; }

  private:
    float PreferredSize(int axis) const;

    std::shared_ptr<Engine::Sprite> _sprite;
    std::shared_ptr<Engine::Sprite> _overrideSprite;
    Image::Type _type = Image::Type::Simple;
    Image::FillMethod _fillMethod = Image::FillMethod::Radial360;
    float _fillAmount = 1;
    bool _fillClockwise = true;
    int _fillOrigin = 0;
    bool _fillCenter = true;
    bool _preserveAspect = false;
    float _pixelsPerUnitMultiplier = 1;
};

class RawImage final : public Cloneable<RawImage, Graphic> {
  public:
    RawImage() = default;
    RawImage(const RawImage&) = default;

    std::shared_ptr<Engine::Texture> Texture() const { return _texture; }
    void SetTexture(std::shared_ptr<Engine::Texture> texture);
    // The part of the texture shown, in texture coordinates (0..1 covers it once).
    Engine::Rect UvRect() const { return _uvRect; }
    void SetUvRect(Engine::Rect uv);

  private:
    std::shared_ptr<Engine::Texture> _texture;
    Engine::Rect _uvRect{0, 0, 1, 1};
};

}  // namespace Engine::UI
