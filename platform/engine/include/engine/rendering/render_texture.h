#pragma once
// A texture cameras render into. Its pixels exist while it is created: Create() makes them (using
// it does so too), Release() frees them. Temporary textures come from a pool keyed by size, depth
// and format, so that a texture released one frame is handed out again the next.
#include <memory>

#include "engine/rendering/texture.h"

namespace Engine {

enum class RenderTextureFormat { ARGB32, Default, DefaultHDR, Depth };
// The depth-stencil buffer's format; setting a depth in bits picks the matching one.
enum class DepthStencilFormat { None, D16_UNorm, D24_UNorm_S8_UInt, D32_SFloat_S8_UInt };

class RenderTexture : public Texture {
  public:
    // Throws System::ArgumentOutOfRangeException for a side below 1 or above
    // PixelBuffer::kMaxSide, or a depth other than 0, 16, 24 or 32 bits.
    RenderTexture(int width, int height, int depth = 24,
                  RenderTextureFormat format = RenderTextureFormat::ARGB32);
    // Render targets are not copied (a copy of a pooled one would confuse the pool).
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Depth() const noexcept { return _depth; }
    Engine::DepthStencilFormat DepthStencilFormat() const noexcept { return _depthStencil; }
    // Takes effect when the GPU target is next made (a changed format makes it again).
    void SetDepthStencilFormat(Engine::DepthStencilFormat format) noexcept;
    RenderTextureFormat Format() const noexcept { return _format; }

    bool IsCreated() const noexcept { return !_pixels.Empty(); }
    // Makes the pixels (transparent black) when they do not exist; true on success.
    bool Create();
    // Frees the pixels; the texture can be created again.
    void Release();
    // Created, for writing by the renderer: pixels are made on first use.
    PixelBuffer& RenderTarget();
    // Publishes what was drawn (UpdateCount).
    void MarkRendered() { MarkUpdated(); }

    // A texture from the pool, or a new one.
    static std::shared_ptr<RenderTexture> GetTemporary(
        int width, int height, int depth = 0, RenderTextureFormat format = RenderTextureFormat::ARGB32);
    // Returns a temporary texture to the pool. Throws System::ArgumentException for one that
    // GetTemporary did not hand out or that was already released.
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    // Textures waiting in the pool (at most kMaxPooled; the oldest are freed first).
    static int PooledCount();
    static constexpr int kMaxPooled = 16;

  private:
    int _depth;
    Engine::DepthStencilFormat _depthStencil;
    RenderTextureFormat _format;
    bool _temporary = false;
    bool _inPool = false;
};

}  // namespace Engine
