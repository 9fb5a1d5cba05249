/*
 * Manages a renderer's material slots and the list of enabled mesh renderers. The shared getters
 * hand out the materials as they were assigned, while Material and Materials first replace each
 * used slot's material with a private copy, so that changes do not reach other renderers. The
 * copies are remembered in _instances, so asking again returns the same copy, and one that no slot
 * holds any longer is forgotten.
 */
#include "engine/rendering/renderer.h"

#include <algorithm>

#include "rendering/enabled_list.h"

namespace Engine {

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return _materials.empty() ? nullptr : _materials[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Engine::Material> material) {
    // Writes slot 0 and leaves the other slots alone, creating the slot when there are none.
    if (_materials.empty())
        _materials.push_back(std::move(material));
    else
        _materials[0] = std::move(material);
    ForgetUnusedInstances();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Engine::Material>> materials) {
    _materials = std::move(materials);
    ForgetUnusedInstances();
}

// Compares pointers, not contents: a slot counts as private only when it holds a copy made by
// InstanceOf.
bool Renderer::HasInstance(std::size_t slot) const {
    if (slot >= _materials.size() || !_materials[slot]) return false;
    return std::find(_instances.begin(), _instances.end(), _materials[slot]) != _instances.end();
}

// Copies on first access. Two slots with the same shared material end up with two separate copies,
// as only the asked slot is replaced. The slot must exist; an empty one gives null.
std::shared_ptr<Material> Renderer::InstanceOf(std::size_t slot) {
    auto& current = _materials[slot];
    if (!current || HasInstance(slot)) return current;
    auto copy = std::make_shared<Engine::Material>(*current);
    copy->SetName(current->Name() + " (Instance)");
    _instances.push_back(copy);
    current = copy;
    return copy;
}

std::shared_ptr<Material> Renderer::Material() {
    if (_materials.empty()) return nullptr;
    return InstanceOf(0);
}

std::vector<std::shared_ptr<Material>> Renderer::Materials() {
    for (std::size_t i = 0; i < _materials.size(); ++i) InstanceOf(i);
    return _materials;
}

// Must follow each change of the slots. A copy that has been forgotten and is assigned again
// counts as shared, so the next access copies it anew.
void Renderer::ForgetUnusedInstances() {
    std::erase_if(_instances, [this](const auto& instance) {
        return std::find(_materials.begin(), _materials.end(), instance) == _materials.end();
    });
}

namespace {
EnabledList<MeshRenderer>& EnabledMeshRenderers() {
    // Created on first use, so it does not depend on the order in which static objects of other
    // source files are set up.
    static EnabledList<MeshRenderer> renderers;
    return renderers;
}
}  // namespace

std::vector<Ref<MeshRenderer>> MeshRenderer::AllEnabled() {
    return EnabledMeshRenderers().Alive();
}

void MeshRenderer::OnEnable() {
    EnabledMeshRenderers().Add(this);
}

void MeshRenderer::OnDisable() {
    EnabledMeshRenderers().Remove(this);
}

}  // namespace Engine
