/*
 * Connects the character's visualizers with the customization, paint and input services. Profile
 * changes are handed to each visualizer, which updates itself. A paint context runs StartPaint,
 * which applies the item, prepares its material for painting and hides the other visualizers;
 * pointer moves then paint until the context is reset. The reset either keeps the result or runs
 * the stored undo, and takes the paint guide away. Inject has to run before Awake, which already
 * reads the profile, and OnDestroy ends the subscriptions and listeners.
 */
#include "pet/view/mooble_view.h"

#include <algorithm>

#include "async/when_all.h"
#include "di/container.h"
#include "engine/objects/destroy.h"
#include "pet/paint/mesh_paint_material_utils.h"
#include "pet/view/customization/visualizers/material_asset_reference_customization_visualizer.h"

namespace Game::Mooble::View {

using Game::Customization::CustomizationType;
namespace Utils = Paint::MeshPaintMaterialUtils;

namespace {
const int kMaskTex = Engine::Shader::PropertyToID("_MaskTex");
constexpr Engine::Color kPaintAreaColor{0, 0, 0, 0.15f};
}  // namespace

void MoobleView::Inject(Di::Container& container) {
    _contextService = container.Resolve<Services::Paint::IPaintService>();
    _customizationService = container.Resolve<Services::Customization::ICustomizationService>();
    _inputService = container.Resolve<::Services::Input::IInputService>();
}

void MoobleView::Awake() {
    _currentProfile = _customizationService->CurrentProfile();
}

void MoobleView::Start() {
    Initialize().Forget();
}

Async::Task<> MoobleView::Initialize() {
    auto self = Engine::StrongRef(this);
    _subscriptions.push_back(_contextService->OnPaintContextInitialized().Subscribe(
        {this, &MoobleView::OnPaintContextInitialized}));
    _subscriptions.push_back(
        _contextService->OnContextReset().Subscribe({this, &MoobleView::OnContextReset}));
    _inputService->AddPointerMoveListener({this, &MoobleView::OnPointerMove});
    _inputService->AddPointerUpListener({this, &MoobleView::OnPointerUp});
    // Tells OnDestroy that there are listeners to remove; a view destroyed before Start has none.
    _listening = true;
    // The callbacks capture a plain pointer to this view, so OnDestroy has to dispose of the
    // subscriptions.
    _subscriptions.push_back(_customizationService->CurrentProfileChanged().Subscribe(
        [this](const Game::Customization::CustomizationProfile& profile) {
            ApplyCustomizationProfile(profile).Forget();
        }));
    _subscriptions.push_back(_customizationService->ProfileSwitched().Subscribe(
        [this](const Services::Customization::ProfileSwitchedMessage& message) {
            OnProfileSwitched(message).Forget();
        }));
    // Comes after the subscriptions, so a profile change during this first application is not
    // missed.
    co_await ApplyCustomizationProfile(_currentProfile);
}

void MoobleView::OnDestroy() {
    for (auto& subscription : _subscriptions) subscription->Dispose();
    _subscriptions.clear();
    if (_listening) {
        _inputService->RemovePointerMoveListener({this, &MoobleView::OnPointerMove});
        _inputService->RemovePointerUpListener({this, &MoobleView::OnPointerUp});
        _listening = false;
    }
}

Async::Task<> MoobleView::ApplyCustomizationProfile(
    Game::Customization::CustomizationProfile customizationProfile) {
    _currentProfile = customizationProfile;
    std::vector<Async::Task<>> applications;
    for (const auto& visualizer : _visualizers)
        applications.push_back(visualizer->ApplyProfile(customizationProfile, true));
    // The visualizers update side by side, and this ends when the last one is done.
    co_await Async::WhenAll(std::move(applications));
}

Async::Task<> MoobleView::OnProfileSwitched(Services::Customization::ProfileSwitchedMessage data) {
    _currentProfile = data.Profile;
    co_await ApplyCustomizationProfile(data.Profile);
}

// The first visualizer of the type wins. When none is found, the output argument is left as it
// was.
bool MoobleView::TryGetVisualizerByType(CustomizationType type, Engine::Ref<Visualizer>& visualizer) const {
    for (const auto& candidate : _visualizers) {
        if (candidate && candidate->CustomizationType() == type) {
            visualizer = candidate;
            return true;
        }
    }
    return false;
}

// Null also when the type has a visualizer that is not based on a material; StartPaint then stops.
std::shared_ptr<MaterialAssetReferenceCustomizationVisualizer> MoobleView::MaterialVisualizer(
    CustomizationType type) const {
    Engine::Ref<Visualizer> visualizer;
    if (!TryGetVisualizerByType(type, visualizer)) return nullptr;
    return std::dynamic_pointer_cast<MaterialAssetReferenceCustomizationVisualizer>(visualizer.Lock());
}

Async::Task<> MoobleView::StartPaint(
    std::shared_ptr<const Game::Customization::BaseCustomizationItemConfig> config, Engine::Color mainColor,
    bool isPreview) {
    auto self = Engine::StrongRef(this);
    if (!config) co_return;
    const CustomizationType type = config->CustomizationType();
    if (!isPreview) ShowPaintArea(type);
    auto visualizer = MaterialVisualizer(type);
    auto materialConfig =
        std::dynamic_pointer_cast<const Game::Customization::MaterialCustomizationItemConfig>(config);
    if (!visualizer || !materialConfig) co_return;

    // The colour to return to is the one in the previous profile, not the one being painted.
    const auto committed = _customizationService->PreviousProfile();
    if (committed.Colors) {
        if (auto it = committed.Colors->find(config->Id()); it != committed.Colors->end())
            _undoAction = CreateColorUndoAction(visualizer->CurrentMaterial(), it->second);
    }

    co_await visualizer->ApplyConfig(materialConfig);
    // The view may have been destroyed during the load, and its paint item must not be touched
    // then.
    if (IsDestroyed()) co_return;

    // Asked for again, because applying the config normally puts a new material in place.
    auto material = visualizer->CurrentMaterial();
    meshPaintItem->SetupFromMaterial(material);
    // A preview shows the item as finished and leaves _isPainting alone, so it does not start
    // painting.
    if (isPreview) {
        if (material) Utils::SetComplete(*material, true);
        co_return;
    }
    if (material) Utils::SetComplete(*material, false);
    meshPaintItem->SetActiveColor(mainColor);
    // Set once the material and colour are ready, since pointer moves paint from here on.
    _isPainting = true;
    HideNoPaintingVisualizer(type);
}

void MoobleView::OnPaintContextInitialized(const Services::Paint::PaintContext& paintContext) {
    StartPaint(paintContext.ItemConfig, paintContext.Color, paintContext.IsPreview).Forget();
}

// Ends painting and brings the hidden visualizers back in either case. Applying marks the item
// complete; otherwise the stored undo runs, if there is one.
void MoobleView::OnContextReset(bool apply) {
    _isPainting = false;
    ShowVisualizers();
    if (apply) {
        meshPaintItem->SetComplete(true);
    } else if (_undoAction) {
        // Taken out of the field before it is called, so the same undo cannot run twice.
        auto undo = std::move(_undoAction);
        _undoAction = nullptr;
        undo();
    }
    HidePaintArea();
}

void MoobleView::OnPointerMove(const ::Services::Input::InputPointer& obj) {
    if (!_isPainting) return;
    const Engine::Vector2 offset = _contextService->BrushOffset();
    // The offset is subtracted in x but added in y: a pointer at (100, 200) with offset (10, 30)
    // paints at (90, 230).
    meshPainter->Paint({obj.Position.x - offset.x, obj.Position.y + offset.y, obj.Position.z});
}

void MoobleView::OnPointerUp(const ::Services::Input::InputPointer&) {
    if (meshPainter) meshPainter->Stop();
}

// Only lips and eye line get a guide, and only once their visualizer has a material to take the
// mask from.
void MoobleView::ShowPaintArea(CustomizationType type) {
    if (type != CustomizationType::Lips && type != CustomizationType::EyeLine) return;
    auto visualizer = MaterialVisualizer(type);
    if (!visualizer || !visualizer->CurrentMaterial()) return;
    auto mask = visualizer->CurrentMaterial()->GetTexture(kMaskTex);

    // A copy, so the colour, fill and mask set here do not change the preview material itself.
    auto guide = std::make_shared<Engine::Material>(*previewMaterial);
    guide->SetColor(kPaintAreaColor);
    guide->SetInt(Utils::Fill, 1);
    guide->SetTexture(kMaskTex, std::move(mask));
    // HidePaintArea finds the guide again by this id.
    _paintAreaMaterialID = guide->InstanceId();

    // The guide goes in front: [A, B] becomes [guide, A, B].
    std::vector<std::shared_ptr<Engine::Material>> materials{guide};
    const auto& previous = renderer->SharedMaterials();
    materials.insert(materials.end(), previous.begin(), previous.end());
    renderer->SetSharedMaterials(std::move(materials));
}

void MoobleView::HidePaintArea() {
    // -1 means that no guide is shown.
    if (_paintAreaMaterialID == -1) return;
    // The list may have changed since the guide was added, so it is split by id and not by
    // position. The other materials keep their order.
    std::vector<std::shared_ptr<Engine::Material>> kept, guides;
    for (const auto& material : renderer->SharedMaterials()) {
        if (material && material->InstanceId() == _paintAreaMaterialID)
            guides.push_back(material);
        else
            kept.push_back(material);
    }
    renderer->SetSharedMaterials(std::move(kept));
    // The guide is this view's own copy: nothing else may keep drawing with it.
    for (const auto& guide : guides) Engine::Destroy(*guide);
    _paintAreaMaterialID = -1;
}

// Hidden visualizers stay so until ShowVisualizers runs on the context reset.
void MoobleView::HideNoPaintingVisualizer(CustomizationType type) {
    for (const auto& visualizer : _visualizers)
        if (visualizer && visualizer->CustomizationType() != type) visualizer->Hide();
}

void MoobleView::ShowVisualizers() {
    for (const auto& visualizer : _visualizers)
        if (visualizer) visualizer->Show();
}

std::function<void()> MoobleView::CreateColorUndoAction(std::shared_ptr<Engine::Material> material,
                                                        Engine::Color color) {
    // The material is kept alive by the capture, but the view is a plain pointer, so the action
    // must not outlive it.
    return [this, material = std::move(material), color] {
        meshPaintItem->SetMainColor(material.get(), color);
        // Complete only if the material still exists, as it may have been destroyed since the undo
        // was made.
        meshPaintItem->SetComplete(material && !material->IsDestroyed());
    };
}

void MoobleView::FinishPainting() {
    meshPaintItem->SetComplete(true);
}

// Returns the first key point of the type, or an empty reference when there is none.
Engine::Ref<VfxKeypoint> MoobleView::GetVfxKeyPoint(VfxKeyPointType type) const {
    for (const auto& keyPoint : _vfxKeyPoints)
        if (keyPoint && keyPoint->Type() == type) return keyPoint;
    return {};
}

}  // namespace Game::Mooble::View
