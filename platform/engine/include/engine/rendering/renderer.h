#pragma once
// Renderers hold the materials an object is drawn with.
//
// The shared materials are used as they are, so a change to one shows on every renderer that
// shares it. Material() and Materials() instead give this renderer its own copy of each slot the
// first time they are read (named "<name> (Instance)"), put it in the slot and keep handing out
// that copy. A clone of the renderer shares its original's materials, copies included.
#include <memory>
#include <vector>

#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/rendering/material.h"

namespace Engine {

class Renderer : public Behaviour {
  public:
    // The first slot; null without materials.
    std::shared_ptr<Engine::Material> SharedMaterial() const;
    // Replaces the first slot (adds one when there is none).
    void SetSharedMaterial(std::shared_ptr<Engine::Material> material);
    const std::vector<std::shared_ptr<Engine::Material>>& SharedMaterials() const noexcept {
        return _materials;
    }
    void SetSharedMaterials(std::vector<std::shared_ptr<Engine::Material>> materials);

    // This renderer's own copy of the first slot, made on first use; null when the slot is empty.
    std::shared_ptr<Engine::Material> Material();
    // Puts `material` in the first slot as it is (no copy).
    void SetMaterial(std::shared_ptr<Engine::Material> material) { SetSharedMaterial(std::move(material)); }
    // Own copies of every slot.
    std::vector<std::shared_ptr<Engine::Material>> Materials();
    void SetMaterials(std::vector<std::shared_ptr<Engine::Material>> materials) {
        SetSharedMaterials(std::move(materials));
    }

    // Whether the slot holds this renderer's own copy.
    bool HasInstance(std::size_t slot) const;

  protected:
    Renderer() = default;
    // Shares the materials; the copies of the original stay the original's.
    Renderer(const Renderer& other) : Behaviour(other), _materials(other._materials) {}

  private:
    std::shared_ptr<Engine::Material> InstanceOf(std::size_t slot);
    void ForgetUnusedInstances();

    std::vector<std::shared_ptr<Engine::Material>> _materials;
    std::vector<std::shared_ptr<Engine::Material>> _instances;
};

// Draws its object's MeshFilter mesh, material slot i drawing sub-mesh i.
class MeshRenderer final : public Cloneable<MeshRenderer, Renderer> {
  public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;

    // The enabled mesh renderers in order of enabling: what cameras draw.
    static std::vector<Ref<MeshRenderer>> AllEnabled();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
