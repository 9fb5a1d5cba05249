#pragma once
// A render texture that shaders write: it starts from an initialisation colour (times an optional
// texture), and each update draws its material over the whole texture. The material reads the
// content before the update as "_SelfTexture2D" (the texture is double-buffered), so a shader can
// keep what was drawn before and add to it.
//
// Initialize() and Update(count) ask for work that the renderer does at the start of its next
// frame, initialisation first. A texture given a material or initial content is initialised at
// the next frame in any case; one in Realtime update mode is updated once every frame besides
// what Update asked for.
#include <memory>

#include "engine/math/color.h"
#include "engine/rendering/render_texture.h"

namespace Engine {

class Material;

enum class CustomRenderTextureUpdateMode { OnLoad, Realtime, OnDemand };

class CustomRenderTexture final : public RenderTexture {
  public:
    CustomRenderTexture(int width, int height, RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~CustomRenderTexture() override;

    // The update material; without one an update keeps the content.
    const std::shared_ptr<Engine::Material>& Material() const noexcept { return _material; }
    void SetMaterial(std::shared_ptr<Engine::Material> material) {
        _material = std::move(material);
        Enlist();
    }

    // Transparent black unless set.
    Color InitializationColor() const noexcept { return _initializationColor; }
    void SetInitializationColor(Color color) {
        _initializationColor = color;
        Enlist();
    }
    // Multiplied by the colour; none means the colour alone.
    const std::shared_ptr<Texture>& InitializationTexture() const noexcept { return _initializationTexture; }
    void SetInitializationTexture(std::shared_ptr<Texture> texture) {
        _initializationTexture = std::move(texture);
        Enlist();
    }

    CustomRenderTextureUpdateMode UpdateMode() const noexcept { return _updateMode; }
    void SetUpdateMode(CustomRenderTextureUpdateMode mode);

    // Back to the initial content at the next frame; updates asked for before are dropped.
    void Initialize();
    // `count` updates at the next frame (added to those already asked for).
    void Update(int count = 1);

    // For the renderer: the work asked for since the last call, which it then forgets.
    struct Pending {
        bool initialize = false;
        int updates = 0;
    };
    Pending TakePending();
    // The textures with work waiting or updated every frame, for the renderer to visit.
    static std::vector<std::shared_ptr<CustomRenderTexture>> Active();

  private:
    void Enlist();

    std::shared_ptr<Engine::Material> _material;
    Color _initializationColor = Color::Clear();
    std::shared_ptr<Texture> _initializationTexture;
    CustomRenderTextureUpdateMode _updateMode = CustomRenderTextureUpdateMode::OnLoad;
    bool _initialized = false;
    bool _initializeAsked = false;
    int _updatesAsked = 0;
};

}  // namespace Engine
