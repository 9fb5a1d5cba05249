#pragma once
// The catalogue's files as scene builders need them: read synchronously (a builder cannot wait)
// and each parsed once per process, however many times the scene is built. Keys are catalogue
// addresses; an address the catalogue does not hold, or a file that cannot be read, throws
// System::InvalidOperationException naming it. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/animator_controller.h"
#include "engine/assets/asset_catalog.h"
#include "engine/assets/model.h"
#include "engine/audio/audio_clip.h"
#include "engine/math/math.h"
#include "engine/rendering/material.h"
#include "json/value.h"
#include "pet/appearance/customization_item_configs.h"

namespace Game::Mooble::Scene {

// A node's numeric extras ("fov", "duration") by node name.
using NodeExtras = std::map<std::string, std::map<std::string, float>, std::less<>>;

struct BakedKeyPoint {
    std::string name;
    // The rest pose in the engine's space (the file's x mirrored).
    Engine::Vector3 position;
    Engine::Vector3 normal;
};

class PetContentCache {
  public:
    static std::shared_ptr<const Engine::Model> Model(const Engine::AssetCatalog& catalog,
                                                      std::string_view address);
    static const NodeExtras& ModelNodeExtras(const Engine::AssetCatalog& catalog, std::string_view address);
    // A new controller each call: animators keep their own.
    static std::shared_ptr<Engine::AnimatorController> Controller(const Engine::AssetCatalog& catalog,
                                                                  std::string_view address);
    static const Json::Value& Document(const Engine::AssetCatalog& catalog, std::string_view address);
    // A new material each call (callers colour their own), its textures shared.
    static std::shared_ptr<Engine::Material> Material(const Engine::AssetCatalog& catalog,
                                                      std::string_view address);
    // Shared: a clip's samples are read-only.
    static std::shared_ptr<Engine::AudioClip> AudioClip(const Engine::AssetCatalog& catalog,
                                                        std::string_view address);
    // "Pet/Items", their assets referred to by the catalogue's GUIDs.
    static const std::vector<std::shared_ptr<const Customization::BaseCustomizationItemConfig>>& Items(
        const Engine::AssetCatalog& catalog);
    // "Pet/BakedKeyPoints"' key points.
    static const std::vector<BakedKeyPoint>& KeyPoints(const Engine::AssetCatalog& catalog);
};

}  // namespace Game::Mooble::Scene
