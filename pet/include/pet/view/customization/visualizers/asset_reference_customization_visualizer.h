#pragma once
// The root of the pet's visualisers: one component per customisable part, driven alike by the pet
// view and the preview pets. It keeps the last look it was given; subclasses bring the part's
// objects in line with it.
#include "async/task.h"
#include "customization/customization_type.h"
#include "engine/objects/component.h"
#include "pet/appearance/customization_profile.h"

class AssetReferenceCustomizationVisualizer : public Engine::Behaviour {
  public:
    // Stores the look, then awaits UpdateView; the look stays stored when UpdateView fails.
    virtual Async::Task<> ApplyProfile(Game::Customization::CustomizationProfile profile, bool animate);
    virtual Async::Task<> UpdateView(bool animate) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;

    Game::Customization::CustomizationType CustomizationType() const { return type; }
    void SetCustomizationType(Game::Customization::CustomizationType value) { type = value; }
    const Game::Customization::CustomizationProfile& Profile() const { return _profile; }
    void SetProfile(Game::Customization::CustomizationProfile profile) { _profile = std::move(profile); }
    bool IsAppearAnimated() const { return isAppearAnimated; }
    void SetAppearAnimated(bool isAnimated) { isAppearAnimated = isAnimated; }

  protected:
    Game::Customization::CustomizationType type = Game::Customization::CustomizationType::None;
    bool isAppearAnimated = true;

  private:
    Game::Customization::CustomizationProfile _profile;
};
