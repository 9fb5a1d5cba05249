#pragma once
// The pet of the main scene: applies every look the customisation service announces to all of
// the pet's visualisers at once, and is the painting end of the paint service (the part's
// material applied and set up for the painter, a translucent guide over the paintable area of
// lips and eye line, the other parts hidden, strokes while the finger moves, kept or undone at
// the reset). Its anchors place effects on the pet.
#include <functional>
#include <memory>
#include <vector>

#include "async/task.h"
#include "customization/i_customization_service.h"
#include "di/scene_loader.h"
#include "engine/disposable.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/rendering/material.h"
#include "engine/rendering/renderer.h"
#include "foundation/services/input/input_service.h"
#include "pet/paint/i_paint_service.h"
#include "pet/paint/mesh_paint_item.h"
#include "pet/paint/mesh_painter.h"
#include "pet/view/customization/visualizers/asset_reference_customization_visualizer.h"
#include "pet/view/vfx_keypoint.h"

class MaterialAssetReferenceCustomizationVisualizer;

namespace Game::Mooble::View {

class MoobleView : public Engine::Behaviour, public Di::IInjectable {
  public:
    using Visualizer = AssetReferenceCustomizationVisualizer;

    void Inject(Di::Container& container) override;

    Game::Customization::CustomizationProfile CurrentProfile() const { return _currentProfile; }
    // Every visualiser gets the look (animated) before any is awaited; fails if any failed.
    Async::Task<> ApplyCustomizationProfile(Game::Customization::CustomizationProfile customizationProfile);
    Async::Task<> OnProfileSwitched(Services::Customization::ProfileSwitchedMessage data);
    // The first visualiser of the part.
    bool TryGetVisualizerByType(Game::Customization::CustomizationType type,
                                Engine::Ref<Visualizer>& visualizer) const;

    Async::Task<> StartPaint(std::shared_ptr<const Game::Customization::BaseCustomizationItemConfig> config,
                             Engine::Color mainColor, bool isPreview);
    void OnPaintContextInitialized(const Services::Paint::PaintContext& paintContext);
    // True keeps the painting, false undoes its colour.
    void OnContextReset(bool apply);
    void OnPointerMove(const ::Services::Input::InputPointer& obj);
    // A released finger ends the stroke, so the next touch does not draw a line from where the
    // previous one ended.
    void OnPointerUp(const ::Services::Input::InputPointer& obj);
    // A guide over the paintable area of lips and eye line, put first on the body.
    void ShowPaintArea(Game::Customization::CustomizationType type);
    void HidePaintArea();
    void HideNoPaintingVisualizer(Game::Customization::CustomizationType type);
    void ShowVisualizers();
    std::function<void()> CreateColorUndoAction(std::shared_ptr<Engine::Material> material,
                                                Engine::Color color);
    void FinishPainting();
    Engine::Ref<VfxKeypoint> GetVfxKeyPoint(VfxKeyPointType type) const;

    bool IsPainting() const { return _isPainting; }
    bool HasUndoAction() const { return static_cast<bool>(_undoAction); }

    // Template fields.
    void SetRenderer(Engine::Ref<Engine::Renderer> value) { renderer = std::move(value); }
    void SetPreviewMaterial(std::shared_ptr<Engine::Material> value) { previewMaterial = std::move(value); }
    void SetMeshPaintItem(Engine::Ref<Paint::MeshPaintItem> value) { meshPaintItem = std::move(value); }
    void SetMeshPainter(Engine::Ref<Paint::MeshPainter> value) { meshPainter = std::move(value); }
    void SetVisualizers(std::vector<Engine::Ref<Visualizer>> value) { _visualizers = std::move(value); }
    void SetVfxKeyPoints(std::vector<Engine::Ref<VfxKeypoint>> value) { _vfxKeyPoints = std::move(value); }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    Async::Task<> Initialize();
    std::shared_ptr<MaterialAssetReferenceCustomizationVisualizer> MaterialVisualizer(
        Game::Customization::CustomizationType type) const;

    std::shared_ptr<Services::Paint::IPaintService> _contextService;
    std::shared_ptr<Services::Customization::ICustomizationService> _customizationService;
    std::shared_ptr<::Services::Input::IInputService> _inputService;
    Engine::Ref<Engine::Renderer> renderer;
    std::shared_ptr<Engine::Material> previewMaterial;
    Engine::Ref<Paint::MeshPaintItem> meshPaintItem;
    Engine::Ref<Paint::MeshPainter> meshPainter;
    std::vector<Engine::Ref<Visualizer>> _visualizers;
    std::vector<Engine::Ref<VfxKeypoint>> _vfxKeyPoints;
    Game::Customization::CustomizationProfile _currentProfile;
    std::function<void()> _undoAction;
    bool _isPainting = false;
    std::int64_t _paintAreaMaterialID = -1;
    std::vector<std::shared_ptr<System::IDisposable>> _subscriptions;
    bool _listening = false;
};

}  // namespace Game::Mooble::View
