#pragma once
// GL textures and framebuffers for the engine's textures, made on first use, uploaded again when
// a texture's UpdateCount moves on, and freed once the texture is gone (Sweep).
#include <map>
#include <memory>

#include "engine/rendering/render_texture.h"
#include "engine/rendering/texture.h"
#include "rendering/gl/gl.h"

namespace Engine::Gl {

struct Target {
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
    DepthStencilFormat depthStencil = DepthStencilFormat::None;
};

// The sampler settings a GL texture was given; `set` is false until it was given any.
struct Sampling {
    FilterMode filter = FilterMode::Bilinear;
    TextureWrapMode wrapU = TextureWrapMode::Repeat;
    TextureWrapMode wrapV = TextureWrapMode::Repeat;
    bool set = false;
    friend bool operator==(const Sampling&, const Sampling&) = default;
};

class TextureCache {
  public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture to sample; a white one for none.
    GLuint Sampled(const std::shared_ptr<Texture>& texture);
    // The target a render texture is drawn into and sampled from.
    const Target& RenderTarget(const std::shared_ptr<RenderTexture>& texture);
    // A second target of the same size, for drawing while the first one is read; SwapTargets
    // makes it the one drawn into and sampled.
    const Target& BackTarget(const std::shared_ptr<RenderTexture>& texture);
    void SwapTargets(const std::shared_ptr<RenderTexture>& texture);
    // The display's frame when there is no window: an off-screen target of that size.
    const Target& Display(int width, int height);
    // A colour-only target with a mip chain for copies of what a pass has drawn so far.
    const Target& Backdrop(int width, int height);
    void Sweep();

  private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        GLuint texture = 0;
        std::uint32_t uploaded = 0;
        Sampling sampling;
    };
    struct TargetEntry {
        std::weak_ptr<Texture> owner;
        Target target;
        Target back;
        Sampling sampling;
    };
    TargetEntry& EntryOf(const std::shared_ptr<RenderTexture>& texture);

    GLuint _white = 0;
    std::map<const Texture*, Entry> _textures;
    std::map<const Texture*, TargetEntry> _targets;
    Target _display;
    Target _backdrop;
};

}  // namespace Engine::Gl
