#include "rendering/gl/texture_cache.h"

namespace Engine::Gl {

namespace {
void SetSampling(const Texture& texture, bool mipmaps) {
    const bool point = texture.GetFilterMode() == FilterMode::Point;
    GLint minFilter = point ? GL_NEAREST : GL_LINEAR;
    if (mipmaps) minFilter = point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = texture.WrapMode() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void Upload(const PixelBuffer& pixels) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.Width(), pixels.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.Data().data());
}

Target MakeTarget(int width, int height, bool depth) {
    Target target{0, 0, 0, width, height};
    glGenTextures(1, &target.color);
    glBindTexture(GL_TEXTURE_2D, target.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    if (depth) {
        glGenRenderbuffers(1, &target.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    }
    return target;
}

void Free(Target& target) {
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteTextures(1, &target.color);
    if (target.depth) glDeleteRenderbuffers(1, &target.depth);
    target = {};
}
}  // namespace

TextureCache::TextureCache() {
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    Upload(PixelBuffer(1, 1, Color32(255, 255, 255, 255)));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

TextureCache::~TextureCache() {
    for (auto& [key, entry] : _textures) glDeleteTextures(1, &entry.texture);
    for (auto& [key, entry] : _targets) Free(entry.target);
    if (_display.framebuffer) Free(_display);
    glDeleteTextures(1, &_white);
}

GLuint TextureCache::Sampled(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->Width() < 1) return _white;
    if (auto render = std::dynamic_pointer_cast<RenderTexture>(texture)) return RenderTarget(render).color;
    auto& entry = _textures[texture.get()];
    if (entry.texture && entry.owner.lock() == texture && entry.uploaded == texture->UpdateCount()) {
        return entry.texture;
    }
    if (!entry.texture || entry.owner.lock() != texture) {
        if (entry.texture) glDeleteTextures(1, &entry.texture);
        glGenTextures(1, &entry.texture);
        entry.owner = texture;
    }
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    const PixelBuffer& pixels = texture->Pixels();
    if (pixels.Empty()) return _white;
    Upload(pixels);
    const bool mipmaps = texture->GetFilterMode() == FilterMode::Trilinear;
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    SetSampling(*texture, mipmaps);
    entry.uploaded = texture->UpdateCount();
    return entry.texture;
}

const Target& TextureCache::RenderTarget(const std::shared_ptr<RenderTexture>& texture) {
    auto& entry = _targets[texture.get()];
    const bool stale = entry.owner.lock() != texture || entry.target.width != texture->Width() ||
                       entry.target.height != texture->Height();
    if (entry.target.framebuffer && !stale) return entry.target;
    if (entry.target.framebuffer) Free(entry.target);
    entry.owner = texture;
    entry.target = MakeTarget(texture->Width(), texture->Height(), texture->Depth() > 0);
    return entry.target;
}

const Target& TextureCache::Display(int width, int height) {
    if (_display.framebuffer && _display.width == width && _display.height == height) return _display;
    if (_display.framebuffer) Free(_display);
    _display = MakeTarget(width, height, true);
    return _display;
}

void TextureCache::Sweep() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.texture);
        it = _textures.erase(it);
    }
    for (auto it = _targets.begin(); it != _targets.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        Free(it->second.target);
        it = _targets.erase(it);
    }
}

}  // namespace Engine::Gl
