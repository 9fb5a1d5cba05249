/*
 * Backs textures with pixel buffers: one kind is read and written by pixel, the other serves as a
 * render target and can be pooled. Pixel edits on a Texture2D change just its buffer, and Apply
 * then marks the texture updated and can end pixel access, which CheckReadable enforces. A
 * RenderTexture allocates its buffer on first use through RenderTarget, while GetTemporary and
 * ReleaseTemporary pass instances through a shared pool.
 */
#include "engine/rendering/texture.h"

#include <algorithm>
#include <deque>
#include <string>

#include "engine/exceptions.h"
#include "engine/rendering/render_texture.h"
#include "engine/rendering/texture_2d.h"

namespace Engine {

Texture::Texture(int width, int height) {
    SetSize(width, height);
}

void Texture::SetSize(int width, int height) {
    // Checked before either field is assigned, so a size that throws leaves the old one in place.
    PixelBuffer::CheckSize(width, height);
    _width = width;
    _height = height;
}

// ---- Texture2D

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture(width, height), _format(format), _mipChain(mipChain) {
    _pixels = PixelBuffer(width, height);
}

void Texture2D::CheckReadable() const {
    if (!_readable)
        throw System::InvalidOperationException("Texture '" + Name() +
                                                "' is not readable: Apply made it no longer readable");
}

Color Texture2D::GetPixel(int x, int y) const {
    CheckReadable();
    return _pixels.Get(x, y, WrapModeU(), WrapModeV());
}

void Texture2D::SetPixel(int x, int y, Color color) {
    CheckReadable();
    _pixels.Set(x, y, Color32(color), WrapModeU(), WrapModeV());
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    CheckReadable();
    return _pixels.Sample(u, v, WrapModeU(), WrapModeV());
}

std::vector<Color> Texture2D::GetPixels() const {
    CheckReadable();
    return {_pixels.Data().begin(), _pixels.Data().end()};
}

// Colors are stored as Color32, so GetPixels gives back converted values rather than the ones
// passed here.
void Texture2D::SetPixels(const std::vector<Color>& pixels) {
    CheckReadable();
    _pixels.SetData({pixels.begin(), pixels.end()});
}

std::vector<Color32> Texture2D::GetPixels32() const {
    CheckReadable();
    return _pixels.Data();
}

void Texture2D::SetPixels32(std::vector<Color32> pixels) {
    CheckReadable();
    _pixels.SetData(std::move(pixels));
}

void Texture2D::Apply(bool /*updateMipmaps*/, bool makeNoLongerReadable) {
    CheckReadable();
    MarkUpdated();
    // Cleared after the check above, so this call still goes through but a second Apply throws, as
    // do the pixel accessors.
    if (makeNoLongerReadable) _readable = false;
}

// Old pixels are dropped rather than scaled, and the mip chain setting stays as it was.
void Texture2D::Reinitialize(int width, int height, TextureFormat format) {
    CheckReadable();
    SetSize(width, height);
    _pixels = PixelBuffer(width, height);
    _format = format;
}

// ---- RenderTexture

namespace {
void CheckDepth(int depth) {
    if (depth != 0 && depth != 16 && depth != 24 && depth != 32)
        throw System::ArgumentOutOfRangeException("Render texture depth " + std::to_string(depth) +
                                                  " is not 0, 16, 24 or 32 bits");
}

std::deque<std::shared_ptr<RenderTexture>>& Pool() {
    static std::deque<std::shared_ptr<RenderTexture>> pool;
    return pool;
}
}  // namespace

namespace {
// Unlisted depths fall to the 32-bit format, so CheckDepth must run first where the depth comes
// from a caller.
DepthStencilFormat ForDepth(int depth) {
    switch (depth) {
        case 0:
            return DepthStencilFormat::None;
        case 16:
            return DepthStencilFormat::D16_UNorm;
        case 24:
            return DepthStencilFormat::D24_UNorm_S8_UInt;
        default:
            return DepthStencilFormat::D32_SFloat_S8_UInt;
    }
}

int DepthBits(DepthStencilFormat format) {
    switch (format) {
        case DepthStencilFormat::None:
            return 0;
        case DepthStencilFormat::D16_UNorm:
            return 16;
        case DepthStencilFormat::D24_UNorm_S8_UInt:
            return 24;
        case DepthStencilFormat::D32_SFloat_S8_UInt:
            return 32;
    }
    return 0;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : Texture(width, height), _depth(depth), _depthStencil(DepthStencilFormat::None), _format(format) {
    CheckDepth(depth);
    _depthStencil = ForDepth(depth);
}

// Sets both fields, as GetTemporary matches on `_depth`: D24_UNorm_S8_UInt, for example, makes it
// 24.
void RenderTexture::SetDepthStencilFormat(Engine::DepthStencilFormat format) noexcept {
    _depthStencil = format;
    _depth = DepthBits(format);
}

bool RenderTexture::Create() {
    // An existing buffer is kept with its contents, so a repeated call changes nothing.
    if (_pixels.Empty()) _pixels = PixelBuffer(Width(), Height());
    return true;
}

// Frees just the buffer; size and formats remain, and the next RenderTarget call allocates again.
void RenderTexture::Release() {
    _pixels = PixelBuffer();
}

PixelBuffer& RenderTexture::RenderTarget() {
    Create();
    return _pixels;
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth,
                                                           RenderTextureFormat format) {
    auto& pool = Pool();
    // Size, depth and format must all match exactly; the first hit, the one released longest ago,
    // wins. Its pixels are not cleared here, so it may still show its last use.
    auto it = std::find_if(pool.begin(), pool.end(), [&](const auto& t) {
        return t->Width() == width && t->Height() == height && t->_depth == depth && t->_format == format;
    });
    if (it != pool.end()) {
        auto texture = *it;
        pool.erase(it);
        texture->_inPool = false;
        return texture;
    }
    auto texture = std::make_shared<RenderTexture>(width, height, depth, format);
    texture->_temporary = true;
    return texture;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture) throw System::ArgumentNullException("ReleaseTemporary: the texture is null");
    if (!texture->_temporary)
        throw System::ArgumentException("Render texture '" + texture->Name() +
                                        "' was not made by GetTemporary");
    // The flag catches a double release, which would let two callers get the same texture.
    if (texture->_inPool)
        throw System::ArgumentException("Render texture '" + texture->Name() + "' was already released");
    auto& pool = Pool();
    texture->_inPool = true;
    // Newest at the back, so the loop below frees the buffers of those released longest ago.
    pool.push_back(texture);
    while (static_cast<int>(pool.size()) > kMaxPooled) {
        pool.front()->Release();
        pool.pop_front();
    }
}

int RenderTexture::PooledCount() {
    return static_cast<int>(Pool().size());
}

}  // namespace Engine
