/*
 * Collects requests to initialise or update custom render textures until a renderer takes them.
 * Initialize, Update and SetUpdateMode record the request and enlist the texture; Active then
 * returns the textures with work waiting, and TakePending hands over one texture's work and resets
 * it.
 */
#include "engine/rendering/custom_render_texture.h"

#include <algorithm>
#include <vector>

#include "engine/rendering/material.h"

namespace Engine {

namespace {
// Weak: a texture nobody holds any more has nothing left to draw.
std::vector<std::weak_ptr<CustomRenderTexture>>& Listed() {
    static std::vector<std::weak_ptr<CustomRenderTexture>> listed;
    return listed;
}
}  // namespace

CustomRenderTexture::CustomRenderTexture(int width, int height, RenderTextureFormat format)
    : RenderTexture(width, height, 0, format) {}

CustomRenderTexture::~CustomRenderTexture() = default;

void CustomRenderTexture::Enlist() {
    // Empty while no shared_ptr owns the object, as during construction; the request is then
    // recorded but the texture is not listed.
    auto self = std::static_pointer_cast<CustomRenderTexture>(weak_from_this().lock());
    if (!self) return;
    auto& listed = Listed();
    const bool known =
        std::any_of(listed.begin(), listed.end(), [&](const auto& weak) { return weak.lock() == self; });
    if (!known) listed.push_back(self);
}

void CustomRenderTexture::SetUpdateMode(CustomRenderTextureUpdateMode mode) {
    _updateMode = mode;
    Enlist();
}

void CustomRenderTexture::Initialize() {
    _initializeAsked = true;
    // Updates asked for earlier are dropped: Update(3), Initialize(), Update(2) leaves 2 to run
    // after the initialisation.
    _updatesAsked = 0;
    Enlist();
}

void CustomRenderTexture::Update(int count) {
    if (count <= 0) return;
    _updatesAsked += count;
    Enlist();
}

CustomRenderTexture::Pending CustomRenderTexture::TakePending() {
    Pending pending{_initializeAsked || !_initialized, _updatesAsked};
    // A realtime texture gets one update per call on top of those asked for, so 2 requests yield
    // 3.
    if (_updateMode == CustomRenderTextureUpdateMode::Realtime) ++pending.updates;
    _initialized = true;
    _initializeAsked = false;
    _updatesAsked = 0;
    return pending;
}

std::vector<std::shared_ptr<CustomRenderTexture>> CustomRenderTexture::Active() {
    auto& listed = Listed();
    std::vector<std::shared_ptr<CustomRenderTexture>> active;
    // Textures with nothing waiting leave the list here, and the next request enlists them again.
    // Those returned stay listed until a later call finds them idle.
    std::erase_if(listed, [&](const auto& weak) {
        auto texture = weak.lock();
        if (!texture) return true;
        const bool waiting = !texture->_initialized || texture->_initializeAsked ||
                             texture->_updatesAsked > 0 ||
                             texture->_updateMode == CustomRenderTextureUpdateMode::Realtime;
        if (waiting) active.push_back(std::move(texture));
        return !waiting;
    });
    return active;
}

}  // namespace Engine
