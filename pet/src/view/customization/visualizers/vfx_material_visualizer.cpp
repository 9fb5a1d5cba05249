/*
 * Gives back the effect's instances first and their container last, then clears the container so
 * another call returns early.
 */
#include "pet/view/customization/visualizers/vfx_material_visualizer.h"

#include "engine/objects/destroy.h"

void VfxMaterialVisualizer::ReleaseVfx() {
    if (!vfxContainer) return;
    for (const auto& instance : vfxInstances) {
        vfxContainer->ReleaseInstance(instance);
        Engine::Destroy(instance);
    }
    _assetsService->ReleaseContainer(vfxContainer);
    vfxContainer = nullptr;
}
