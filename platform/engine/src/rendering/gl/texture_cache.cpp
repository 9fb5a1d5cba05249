/*
 * Keeps the GL side of engine textures in two maps keyed by the texture's address, one for
 * uploaded pixels and one for render targets. Sampled is the entry for materials and passes render
 * textures on to RenderTarget; RenderTarget, BackTarget and SwapTargets all start from EntryOf,
 * which rebuilds a target that no longer fits. Each entry holds a weak pointer to its texture,
 * which tells a reused address from the old owner and lets Sweep free what is gone. The GL context
 * must be current for all of it, destruction included.
 */
#include "rendering/gl/texture_cache.h"

namespace Engine::Gl {

namespace {
// The mipmap variants need a full mip chain in the texture; without one GL treats it as
// incomplete. Without mipmaps Trilinear has no levels to blend and equals Bilinear.
GLint MinFilter(FilterMode mode, bool mipmaps) {
    switch (mode) {
        case FilterMode::Point:
            return mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
        case FilterMode::Bilinear:
            return mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
        case FilterMode::Trilinear:
            return mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    }
    return GL_LINEAR;
}

GLint Wrap(TextureWrapMode mode) {
    switch (mode) {
        case TextureWrapMode::Repeat:
            return GL_REPEAT;
        case TextureWrapMode::Clamp:
            return GL_CLAMP_TO_EDGE;
        case TextureWrapMode::Mirror:
            return GL_MIRRORED_REPEAT;
    }
    return GL_REPEAT;
}

// Acts on whichever texture is bound to GL_TEXTURE_2D, so the caller binds first.
void SetSampling(const Texture& texture, bool mipmaps) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter(texture.GetFilterMode(), mipmaps));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    texture.GetFilterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, Wrap(texture.WrapModeU()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, Wrap(texture.WrapModeV()));
}

void Upload(const PixelBuffer& pixels) {
    // Rows are read without padding, as four bytes per pixel one after another.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.Width(), pixels.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.Data().data());
}

GLenum DepthStorage(DepthStencilFormat format) {
    switch (format) {
        case DepthStencilFormat::D16_UNorm:
            return GL_DEPTH_COMPONENT16;
        case DepthStencilFormat::D32_SFloat_S8_UInt:
            return GL_DEPTH32F_STENCIL8;
        // MakeTarget does not ask for storage with None, so this covers the remaining formats with
        // 24-bit depth and 8-bit stencil.
        default:
            return GL_DEPTH24_STENCIL8;
    }
}

// Made while a pass may be drawing (a render texture first sampled by a material): the pass's
// framebuffer, scissor and colour mask stay as they were.
Target MakeTarget(int width, int height, DepthStencilFormat depth) {
    // State is read before anything changes, so that it can be put back after the clear.
    GLint drawing = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawing);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    Target target{0, 0, 0, width, height, depth};
    glGenTextures(1, &target.color);
    glBindTexture(GL_TEXTURE_2D, target.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter wants mipmaps, and this texture has only level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    if (depth != DepthStencilFormat::None) {
        glGenRenderbuffers(1, &target.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, DepthStorage(depth), width, height);
        // D16 has no stencil bits, so it goes on the depth point alone; the other formats serve
        // both.
        const GLenum attachment =
            depth == DepthStencilFormat::D16_UNorm ? GL_DEPTH_ATTACHMENT : GL_DEPTH_STENCIL_ATTACHMENT;
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, target.depth);
    }
    // A new target starts transparent black, as the texture's pixels do.
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the scissor and the colour mask, so a pass's settings would leave parts of the
    // new target uncleared.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    // Only the framebuffer binding is put back; the new colour texture stays bound to the active
    // texture unit.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawing));
    return target;
}

// The last field is true, so the result never equals a default Sampling, and a texture that was
// given no settings yet gets them.
Sampling SamplingOf(const Texture& texture) {
    return {texture.GetFilterMode(), texture.WrapModeU(), texture.WrapModeV(), true};
}

void Free(Target& target) {
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteTextures(1, &target.color);
    if (target.depth) glDeleteRenderbuffers(1, &target.depth);
    // Zeroed ids matter: a framebuffer of 0 is how the rest of the class recognises a target that
    // is not made.
    target = {};
}
}  // namespace

TextureCache::TextureCache() {
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    // White leaves a colour unchanged when multiplied, so a shader can sample it where a material
    // has no texture.
    Upload(PixelBuffer(1, 1, Color32(255, 255, 255, 255)));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

TextureCache::~TextureCache() {
    for (auto& [key, entry] : _textures) glDeleteTextures(1, &entry.texture);
    for (auto& [key, entry] : _targets) {
        Free(entry.target);
        if (entry.back.framebuffer) Free(entry.back);
    }
    if (_display.framebuffer) Free(_display);
    if (_backdrop.framebuffer) Free(_backdrop);
    glDeleteTextures(1, &_white);
}

GLuint TextureCache::Sampled(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->Width() < 1) return _white;
    // A render texture's picture is drawn on the GPU, so its target's colour texture is used and
    // no pixels are uploaded.
    if (auto render = std::dynamic_pointer_cast<RenderTexture>(texture)) return RenderTarget(render).color;
    auto& entry = _textures[texture.get()];
    // The address alone is not enough, since a new texture may be allocated where a freed one was;
    // the owner check catches that, and the count catches changed pixels.
    if (entry.texture && entry.owner.lock() == texture && entry.uploaded == texture->UpdateCount()) {
        // A changed filter or wrap mode needs new parameters only, not another upload.
        if (entry.sampling != SamplingOf(*texture)) {
            glBindTexture(GL_TEXTURE_2D, entry.texture);
            SetSampling(*texture, texture->HasMipChain());
            entry.sampling = SamplingOf(*texture);
        }
        return entry.texture;
    }
    // When only the pixels changed, the GL name is kept and glTexImage2D replaces its image,
    // whatever the new size.
    if (!entry.texture || entry.owner.lock() != texture) {
        if (entry.texture) glDeleteTextures(1, &entry.texture);
        glGenTextures(1, &entry.texture);
        entry.owner = texture;
    }
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    const PixelBuffer& pixels = texture->Pixels();
    if (pixels.Empty()) return _white;
    Upload(pixels);
    const bool mipmaps = texture->HasMipChain();
    // Built from level 0, so it has to follow each upload.
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    SetSampling(*texture, mipmaps);
    entry.sampling = SamplingOf(*texture);
    entry.uploaded = texture->UpdateCount();
    return entry.texture;
}

TextureCache::TargetEntry& TextureCache::EntryOf(const std::shared_ptr<RenderTexture>& texture) {
    auto& entry = _targets[texture.get()];
    // Any change of size or depth format counts: a target made at 256x256 for a texture that is
    // now 512x512 is freed with its back target, and what was drawn in it is lost.
    const bool stale = entry.owner.lock() != texture || entry.target.width != texture->Width() ||
                       entry.target.height != texture->Height() ||
                       entry.target.depthStencil != texture->DepthStencilFormat();
    if (entry.target.framebuffer && !stale) return entry;
    if (entry.target.framebuffer) Free(entry.target);
    if (entry.back.framebuffer) Free(entry.back);
    entry.owner = texture;
    entry.target = MakeTarget(texture->Width(), texture->Height(), texture->DepthStencilFormat());
    return entry;
}

const Target& TextureCache::RenderTarget(const std::shared_ptr<RenderTexture>& texture) {
    TargetEntry& entry = EntryOf(texture);
    if (entry.sampling != SamplingOf(*texture)) {
        glBindTexture(GL_TEXTURE_2D, entry.target.color);
        // False because MakeTarget gives a render target no mip chain.
        SetSampling(*texture, false);
        entry.sampling = SamplingOf(*texture);
    }
    return entry.target;
}

const Target& TextureCache::BackTarget(const std::shared_ptr<RenderTexture>& texture) {
    TargetEntry& entry = EntryOf(texture);
    if (!entry.back.framebuffer)
        entry.back = MakeTarget(texture->Width(), texture->Height(), texture->DepthStencilFormat());
    return entry.back;
}

void TextureCache::SwapTargets(const std::shared_ptr<RenderTexture>& texture) {
    TargetEntry& entry = EntryOf(texture);
    // BackTarget has to be called first. Otherwise the target drawn so far goes to the back and an
    // empty one takes its place, which the next EntryOf replaces with a cleared target, freeing
    // the old picture.
    std::swap(entry.target, entry.back);
    // The sampler settings belong to the GL texture that was the back one.
    entry.sampling = {};
}

const Target& TextureCache::Display(int width, int height) {
    if (_display.framebuffer && _display.width == width && _display.height == height) return _display;
    if (_display.framebuffer) Free(_display);
    _display = MakeTarget(width, height, DepthStencilFormat::D24_UNorm_S8_UInt);
    return _display;
}

const Target& TextureCache::Backdrop(int width, int height) {
    if (_backdrop.framebuffer && _backdrop.width == width && _backdrop.height == height) return _backdrop;
    if (_backdrop.framebuffer) Free(_backdrop);
    _backdrop = MakeTarget(width, height, DepthStencilFormat::None);
    glBindTexture(GL_TEXTURE_2D, _backdrop.color);
    // This filter needs the whole mip chain, so the texture is incomplete until glGenerateMipmap
    // has run on it after a copy.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return _backdrop;
}

// Expired entries are found through the weak pointers; the address used as key is never
// dereferenced. The white texture, the display and the backdrop have no owner and stay.
void TextureCache::Sweep() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.texture);
        // erase returns the next entry, so the loop must not advance again.
        it = _textures.erase(it);
    }
    for (auto it = _targets.begin(); it != _targets.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        Free(it->second.target);
        if (it->second.back.framebuffer) Free(it->second.back);
        it = _targets.erase(it);
    }
}

}  // namespace Engine::Gl
