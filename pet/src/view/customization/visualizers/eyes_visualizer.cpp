/*
 * Gives each live renderer the same fresh copy of the loaded material as its whole material list.
 */
#include "pet/view/customization/visualizers/eyes_visualizer.h"

Async::Task<> EyesVisualizer::ApplyConfig(std::shared_ptr<const Config> config) {
    const auto token = RestartPass(cancellationTokenSource);
    if (!co_await LoadInPass(config, token)) co_return;
    const auto copy = CopyOfHeld();
    if (!copy) co_return;
    for (const auto& renderer : _renderers)
        if (renderer) renderer->SetSharedMaterials({copy});
}
