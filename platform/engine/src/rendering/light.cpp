/*
 * Registers lights while they are enabled: OnEnable adds one, OnDisable removes it, and AllEnabled
 * returns the list's Alive result.
 */
#include "engine/rendering/light.h"

#include "rendering/enabled_list.h"

namespace Engine {

namespace {
EnabledList<Light>& EnabledLights() {
    static EnabledList<Light> lights;
    return lights;
}
}  // namespace

std::vector<Ref<Light>> Light::AllEnabled() {
    return EnabledLights().Alive();
}

void Light::OnEnable() {
    EnabledLights().Add(this);
}

void Light::OnDisable() {
    EnabledLights().Remove(this);
}

}  // namespace Engine
