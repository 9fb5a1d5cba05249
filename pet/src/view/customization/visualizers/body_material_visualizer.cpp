#include "pet/view/customization/visualizers/body_material_visualizer.h"

#include "async/suppress.h"
#include "async/waits.h"

Async::Task<> BodyMaterialVisualizer::ApplyConfig(std::shared_ptr<const Config> config) {
    const auto token = RestartPass(cancellationTokenSource);
    if (co_await Async::SuppressCancellationThrow(Async::NextFrame(Async::PlayerLoopTiming::Update, token)))
        co_return;
    if (!co_await LoadInPass(config, token)) co_return;
    auto copy = CopyOfHeld();
    if (copy && Profile().Colors) {
        // The paint colour of a drawable item and the main colour are both "_Color".
        const auto colour = Profile().Colors->find(config->Id());
        if (colour != Profile().Colors->end()) copy->SetColor(colour->second);
    }
    for (const auto& renderer : _renderers)
        if (renderer) renderer->SetSharedMaterial(copy);
    // The previous copy goes with the last renderer that showed it.
    _currentMaterial = std::move(copy);
}
