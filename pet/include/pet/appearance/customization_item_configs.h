#pragma once
// The item configurations: one read-only configuration per thing the child can put on or paint
// on the pet, one class per part. Items are compared by identity (shared_ptr); a null item is no
// item. They are read from the pet's items document (item_configs_reader.h).
#include <memory>
#include <string>

#include "customization/customization_type.h"
#include "engine/assets/asset_reference.h"
#include "engine/math/color.h"
#include "engine/rendering/material.h"
#include "pet/appearance/customization_profile.h"

namespace Game::Customization {

class ItemConfigsReader;

// Title-cases at every blank, keeping empty pieces, so two blanks in a row survive.
std::string ToUpper(const std::string& text);

class BaseCustomizationItemConfig {
  public:
    virtual ~BaseCustomizationItemConfig() = default;

    virtual ::Game::Customization::CustomizationType CustomizationType() const = 0;

    const std::string& Id() const { return _id; }
    // Names are shown through their localisation keys; the edited names are not used.
    const std::string& FullName() const { return _fullNameLocalizationKey; }
    const std::string& ShortName() const { return _shortNameLocalizationKey; }
    const std::string& FullNameLocalizationKey() const { return _fullNameLocalizationKey; }
    const std::string& ShortNameLocalizationKey() const { return _shortNameLocalizationKey; }
    // The prefix, one blank and the whole key in lower case.
    std::string FullNameWithPrefix() const;
    const std::shared_ptr<Engine::AssetReferenceSprite>& PreviewSpriteReference() const {
        return _previewSpriteReference;
    }
    bool Drawable() const { return _drawable; }
    bool Colorable() const { return _colorable; }
    bool UseScreenSpace() const { return _useScreenSpace; }

    // Editor tidying of the edited names.
    void ValidateNames() { _fullName = ToUpper(_fullName); }
    void ValidateShortNames() { _shortName = ToUpper(_shortName); }

  protected:
    friend class ItemConfigsReader;
    std::string _id;
    std::string _fullName;
    std::string _shortName;
    std::string _fullNameLocalizationKey;
    std::string _shortNameLocalizationKey;
    std::string _prefix;
    std::shared_ptr<Engine::AssetReferenceSprite> _previewSpriteReference;
    bool _drawable = false;
    bool _colorable = false;
    bool _useScreenSpace = false;
};

class ILoadableCustomizationItemConfig {
  public:
    virtual ~ILoadableCustomizationItemConfig() = default;
    virtual std::shared_ptr<Engine::AssetReference> UntypedAssetReference() const = 0;
};

class LoadableCustomizationItemConfig : public BaseCustomizationItemConfig,
                                        public ILoadableCustomizationItemConfig {};

template <class T>
class LoadableCustomizationItemConfigT : public LoadableCustomizationItemConfig {
  public:
    const std::shared_ptr<T>& AssetReference() const { return _assetReference; }
    std::shared_ptr<Engine::AssetReference> UntypedAssetReference() const override { return _assetReference; }

  protected:
    friend class ItemConfigsReader;
    std::shared_ptr<T> _assetReference;
};

// A material put on the pet's own renderers.
class MaterialCustomizationItemConfig
    : public LoadableCustomizationItemConfigT<Engine::AssetReferenceMaterial> {};
using ObjectCustomizationItemConfig = LoadableCustomizationItemConfigT<Engine::AssetReferenceGameObject>;

#define MOOBLE_ITEM_TYPE(member)                                                  \
    ::Game::Customization::CustomizationType CustomizationType() const override { \
        return ::Game::Customization::CustomizationType::member;                  \
    }

class BodyConfig : public MaterialCustomizationItemConfig {
  public:
    MOOBLE_ITEM_TYPE(Body)
    // The body-coloured materials the brows and the nose put on their objects.
    const std::shared_ptr<Engine::AssetReferenceMaterial>& BrowsMaterial() const { return _browsMaterial; }
    const std::shared_ptr<Engine::AssetReferenceMaterial>& NoseMaterial() const { return _noseMaterial; }

  private:
    friend class ItemConfigsReader;
    std::shared_ptr<Engine::AssetReferenceMaterial> _browsMaterial;
    std::shared_ptr<Engine::AssetReferenceMaterial> _noseMaterial;
};

class EyeLineConfig : public MaterialCustomizationItemConfig {
  public:
    MOOBLE_ITEM_TYPE(EyeLine)
};

class EyesConfig : public MaterialCustomizationItemConfig {
  public:
    MOOBLE_ITEM_TYPE(Eyes)
};

class LipsConfig : public MaterialCustomizationItemConfig {
  public:
    MOOBLE_ITEM_TYPE(Lips)
    void Setup(std::shared_ptr<Engine::AssetReferenceMaterial> assetReference,
               std::shared_ptr<Engine::AssetReferenceSprite> preview, bool drawable, bool colorable) {
        _assetReference = std::move(assetReference);
        _previewSpriteReference = std::move(preview);
        _colorable = colorable;
        _drawable = drawable;
    }
};

class AccessoryConfig : public ObjectCustomizationItemConfig {
  public:
    MOOBLE_ITEM_TYPE(Accessory)
};

class HairConfig : public ObjectCustomizationItemConfig {
  public:
    MOOBLE_ITEM_TYPE(Hair)
};

class HatConfig : public ObjectCustomizationItemConfig {
  public:
    MOOBLE_ITEM_TYPE(Hat)
};

class MustacheConfig : public ObjectCustomizationItemConfig {
  public:
    MOOBLE_ITEM_TYPE(Mustache)
};

class BeardConfig : public ObjectCustomizationItemConfig {
  public:
    MOOBLE_ITEM_TYPE(Beard)
    // The slot, in the beard renderer's materials, that takes the item's colour.
    std::int32_t ColorableMaterialIndex = 0;
};

class BrowsConfig : public BaseCustomizationItemConfig {
  public:
    MOOBLE_ITEM_TYPE(Brows)
    const std::shared_ptr<Engine::AssetReferenceGameObject>& LeftBrowReference() const {
        return _leftBrowReference;
    }
    const std::shared_ptr<Engine::AssetReferenceGameObject>& RightBrowReference() const {
        return _rightBrowReference;
    }

  private:
    friend class ItemConfigsReader;
    std::shared_ptr<Engine::AssetReferenceGameObject> _leftBrowReference;
    std::shared_ptr<Engine::AssetReferenceGameObject> _rightBrowReference;
};

class TeethConfig : public BaseCustomizationItemConfig {
  public:
    MOOBLE_ITEM_TYPE(Teeth)
    const std::shared_ptr<Engine::AssetReferenceGameObject>& TopJawReference() const {
        return _topJawReference;
    }
    const std::shared_ptr<Engine::AssetReferenceGameObject>& BottomJawReference() const {
        return _bottomJawReference;
    }

  private:
    friend class ItemConfigsReader;
    std::shared_ptr<Engine::AssetReferenceGameObject> _topJawReference;
    std::shared_ptr<Engine::AssetReferenceGameObject> _bottomJawReference;
};

class NoseConfig : public BaseCustomizationItemConfig {
  public:
    MOOBLE_ITEM_TYPE(Nose)
    // The nose object takes the body's nose material in this material slot.
    bool AdjustBodyMaterial() const { return adjustBodyMaterial; }
    const std::shared_ptr<Engine::AssetReferenceGameObject>& PrefabReference() const {
        return _prefabReference;
    }
    std::int32_t AdjustableMaterialIndex() const { return adjustableMaterialIndex; }

  private:
    friend class ItemConfigsReader;
    bool adjustBodyMaterial = false;
    std::shared_ptr<Engine::AssetReferenceGameObject> _prefabReference;
    std::int32_t adjustableMaterialIndex = 0;
};

// Items without a place in a look.
class ChinConfig : public BaseCustomizationItemConfig {
  public:
    MOOBLE_ITEM_TYPE(Chin)
    const std::shared_ptr<Engine::AssetReferenceGameObject>& PrefabReference() const {
        return _prefabReference;
    }

  private:
    friend class ItemConfigsReader;
    std::shared_ptr<Engine::AssetReferenceGameObject> _prefabReference;
};

// Nothing assigns its part, so it reads as Body.
class EyeBrowsConfig : public BaseCustomizationItemConfig {
  public:
    MOOBLE_ITEM_TYPE(Body)
    const std::shared_ptr<Engine::Material>& Material() const { return _material; }
    const Engine::Color& Color() const { return _color; }

  private:
    friend class ItemConfigsReader;
    std::shared_ptr<Engine::Material> _material;
    Engine::Color _color;
};

// A look bundling several parts' items; only its part items are authored.
class ChestConfig : public BaseCustomizationItemConfig {
  public:
    MOOBLE_ITEM_TYPE(Body)
    CustomizationProfile ChestProfile() const { return _chestProfile; }

  private:
    friend class ItemConfigsReader;
    CustomizationProfile _chestProfile;
};

#undef MOOBLE_ITEM_TYPE

}  // namespace Game::Customization
