#include "pet/view/customization/visualizers/eye_line_visualizer.h"

Async::Task<> EyeLineVisualizer::ApplyConfig(std::shared_ptr<const Config> config) {
    // The material pass cancels the previous pass and takes its own token before it first waits.
    auto pass = MaterialAssetReferenceCustomizationVisualizer::ApplyConfig(config);
    const auto token = cancellationTokenSource.Token();
    ReleaseVfx();
    const auto effects = VfxEffects::Find(Profile(), config->CustomizationType());
    // Named first: GCC cannot take brace lists inside a co_await expression.
    std::vector<std::shared_ptr<Engine::AssetReferenceGameObject>> references{effects.LeftEyeReference,
                                                                              effects.RightEyeReference};
    auto loaded = co_await VfxEffects::LoadBeside(_assetsService, std::move(references), pass, token);
    if (token.IsCancellationRequested()) co_return;
    vfxContainerLeft = loaded[0];
    vfxContainerRight = loaded[1];
    std::vector<std::pair<std::shared_ptr<VfxEffects::Container>, Engine::Ref<Engine::Transform>>> places{
        {vfxContainerLeft, leftEyeTransform}, {vfxContainerRight, rightEyeTransform}};
    co_await VfxEffects::CreateInstances(std::move(places), token);
}

void EyeLineVisualizer::ReleaseVfx() {
    if (!_assetsService) return;
    VfxEffects::Release(*_assetsService, vfxContainerLeft);
    VfxEffects::Release(*_assetsService, vfxContainerRight);
}
