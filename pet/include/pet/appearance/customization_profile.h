#pragma once
// One look of the pet as a value. A plain copy shares the colour, material and effect maps with
// its source (a colour set through one is seen through the other) and keeps its own listener
// list; Copy() gives new colour and material maps. The saved form belongs to the customisation
// service.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "customization/customization_type.h"
#include "engine/assets/asset_reference.h"
#include "engine/listener_list.h"
#include "engine/math/color.h"
#include "engine/rendering/material.h"
#include "json/guid.h"
#include "json/ordered_dictionary.h"

namespace Game::Customization {

class BaseCustomizationItemConfig;
class BodyConfig;
class LipsConfig;
class BrowsConfig;
class EyesConfig;
class EyeLineConfig;
class TeethConfig;
class AccessoryConfig;
class HairConfig;
class HatConfig;
class MustacheConfig;
class BeardConfig;
class NoseConfig;

// The effect objects of a part; none where a reference is null.
struct VfxConfigReferences {
    std::shared_ptr<Engine::AssetReferenceGameObject> LeftEyeReference;
    std::shared_ptr<Engine::AssetReferenceGameObject> RightEyeReference;
    std::shared_ptr<Engine::AssetReferenceGameObject> LipsReference;
};

// The key names the material asset (what a save keeps); the material is the loaded instance.
using MaterialEntry = std::pair<std::string, std::shared_ptr<Engine::Material>>;
using ColorsMap = Json::OrderedDictionary<std::string, Engine::Color>;
using MaterialsMap = Json::OrderedDictionary<std::string, MaterialEntry>;
using VfxMap = Json::OrderedDictionary<CustomizationType, VfxConfigReferences>;

class CustomizationProfile {
  public:
    using Listener = Engine::Delegate<void(CustomizationProfile)>;

    std::shared_ptr<const BodyConfig> body;
    std::shared_ptr<const LipsConfig> lips;
    std::shared_ptr<const BrowsConfig> brows;
    std::shared_ptr<const EyesConfig> eyes;
    std::shared_ptr<const EyeLineConfig> eyeLine;
    std::shared_ptr<const TeethConfig> teeth;
    std::shared_ptr<const AccessoryConfig> accessory;
    std::shared_ptr<const HairConfig> hair;
    std::shared_ptr<const HatConfig> hat;
    std::shared_ptr<const MustacheConfig> mustache;
    std::shared_ptr<const BeardConfig> beard;
    std::shared_ptr<const NoseConfig> nose;
    // Absent on the default value; the customisation service always gives all three.
    std::shared_ptr<ColorsMap> Colors;
    std::shared_ptr<MaterialsMap> Materials;
    std::shared_ptr<VfxMap> Vfx;

    // Null for Chin, None and any other value.
    std::shared_ptr<const BaseCustomizationItemConfig> operator[](CustomizationType type) const;
    // An item of another part's class clears the slot; types without a slot are ignored.
    void Set(CustomizationType type, std::shared_ptr<const BaseCustomizationItemConfig> item);

    bool IsSelected(const std::shared_ptr<const BaseCustomizationItemConfig>& item) const;
    // Brows, eyes, eyeLine, lips, body, teeth, hair, beard, mustache, accessory, hat, nose.
    std::vector<std::shared_ptr<const BaseCustomizationItemConfig>> CreateCurrentItemsList() const;
    // New colour and material maps with the same entries; effects, listeners and Id as they are.
    CustomizationProfile Copy() const;
    bool WasCustomizationChanged(const CustomizationProfile& otherProfile, CustomizationType type) const;

    // Tells this value's listeners with a copy of the look after the change.
    void SetColor(const std::string& id, Engine::Color color);
    Engine::Color GetColor(const std::string& id) const;

    void AddUpdatedListener(Listener listener) { _updated.Add(std::move(listener)); }
    void RemoveUpdatedListener(const Listener& listener) { _updated.Remove(listener); }
    std::size_t UpdatedListenerCount() const { return _updated.Count(); }

    const System::Guid& Id() const { return _id; }
    void SetId(const System::Guid& id) { _id = id; }

  private:
    Engine::ListenerList<void(CustomizationProfile)> _updated;
    System::Guid _id;
};

}  // namespace Game::Customization
