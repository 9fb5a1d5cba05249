/*
 * Gives the part visualiser tests a pet, a virtual loop and a composed assets service, with
 * helpers to register templates and materials, read items and inspect the result. AddPart and
 * AddMaterial enter an address in the catalogue and hand its content to the scripted source; Item
 * then turns the same address into the reference a config carries. Look gathers items into a
 * profile, AddVisualizer puts an injected component on the pet, and Await runs the loop until a
 * task ends. SetUp has to run before AddVisualizer, because injection uses the composed project
 * container.
 */
#pragma once
// A pet-like object with part visualisers on it, and part templates and materials served by a
// scripted asset source through the real assets service.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "async/task.h"
#include "di/di.h"
#include "engine/assets/addressables.h"
#include "engine/assets/scripted_asset_source.h"
#include "engine/log.h"
#include "engine/objects/objects.h"
#include "engine/rendering/renderer.h"
#include "engine/testing/virtual_loop.h"
#include "foundation/services/assets/assets_service.h"
#include "foundation/services/assets/assets_service_installer.h"
#include "json/value.h"
#include "pet/appearance/customization_item_configs.h"
#include "pet/appearance/item_configs_reader.h"
#include "pet/view/customization/visualizers/prefabs_customization_visualizer.h"

namespace PartVisualizersTesting {

using Game::Customization::BaseCustomizationItemConfig;
using Game::Customization::CustomizationProfile;
using Game::Customization::CustomizationType;

// Every call makes a new material, so tests can tell a shared one from a copy by pointer and
// recognise its origin by name.
inline std::shared_ptr<Engine::Material> NamedMaterial(const std::string& name) {
    auto material = std::make_shared<Engine::Material>(Engine::Shader::Create("Mooble/Jelly"));
    material->SetName(name);
    return material;
}

class PartVisualizersFixture : public ::testing::Test {
  protected:
    // The null source selects the scripted one in the constructor below. That constructor reads
    // the members, not its moved-from catalogue parameter, and relies on the catalogue and the
    // source being declared before the assets.
    PartVisualizersFixture() : PartVisualizersFixture(std::make_shared<Engine::AssetCatalog>(), nullptr) {}
    // Assets from `catalog` through `assetSource`; without one, through `source`.
    PartVisualizersFixture(std::shared_ptr<Engine::AssetCatalog> catalog,
                           std::shared_ptr<Engine::IAssetSource> assetSource)
        : catalog(std::move(catalog)),
          assets(std::make_shared<Engine::Addressables>(this->catalog,
                                                        assetSource ? std::move(assetSource) : source)) {}

    // A derived fixture that overrides this must call it first, since the container and the
    // service are not ready until it returns.
    void SetUp() override {
        loop.RunFrame();
        project.AddInstaller<Services::Assets::AssetsServiceInstaller>().Compose();
        service = project.Container().Resolve<Services::Assets::AssetsService>();
    }

    std::string NextGuid() {
        // Room for 32 hexadecimal digits and the terminator. The counter is raised before
        // printing, so the first guid is 31 zeros and a 1, and no two calls in a fixture give the
        // same one.
        char text[33];
        std::snprintf(text, sizeof text, "%032x", ++_guids);
        return text;
    }
    // A part template: one object named after the address's last part, its renderer drawing the
    // given materials, which every instance shares.
    void AddPart(const std::string& address, std::vector<std::shared_ptr<Engine::Material>> materials) {
        // "Parts/A" has its slash at index 5, so the name starts at 6 and is "A". Without a slash,
        // npos plus one wraps to 0 and the whole address is the name.
        const std::string name = address.substr(address.rfind('/') + 1);
        // Captures copies, because the template calls the builder long after this function has
        // returned.
        Engine::Template::Builder builder = [name, materials] {
            auto part = Engine::GameObject::Create(name);
            part->AddComponent<Engine::MeshRenderer>()->SetSharedMaterials(materials);
            return part;
        };
        catalog->AddTemplate(address, NextGuid(), builder);
        source->Provide(address, std::make_shared<Engine::Template>(address, builder));
    }
    std::shared_ptr<Engine::Material> AddMaterial(const std::string& address) {
        auto material = NamedMaterial(address);
        // The address doubles as the material's name, which lets tests ask a renderer which asset
        // it ended up with.
        catalog->Add({address, NextGuid(), Engine::AssetKind::Material, address + ".json", {}});
        source->Provide(address, material);
        return material;
    }
    // An item read as the items document has it, its addresses resolved through the catalogue.
    template <class Config>
    std::shared_ptr<const Config> Item(Json::Value fields) {
        // Wraps the fields in a document of one item so that the real reader does the parsing. An
        // address missing from the catalogue resolves to an empty guid, so parts and materials are
        // registered before the item is read.
        auto items =
            Game::Customization::ItemConfigsReader::Read({{"items", Json::Value::array({std::move(fields)})}},
                                                         "items.json", [this](const std::string& address) {
                                                             const auto* entry = catalog->Find(address);
                                                             return entry ? entry->guid : std::string();
                                                         });
        // The cast gives null when customizationType names a different config class than the
        // template argument; the expectation records that and the null is still returned.
        auto item = std::dynamic_pointer_cast<const Config>(items.at(0));
        EXPECT_TRUE(item);
        return item;
    }
    static CustomizationProfile Look(std::vector<std::shared_ptr<const BaseCustomizationItemConfig>> items) {
        CustomizationProfile look;
        // New maps for every look, so a colour set on one does not show up in another made here.
        look.Colors = std::make_shared<Game::Customization::ColorsMap>();
        look.Materials = std::make_shared<Game::Customization::MaterialsMap>();
        for (const auto& item : items) look.Set(item->CustomizationType(), item);
        return look;
    }

    Engine::Ref<Engine::Transform> Target(const std::string& name) {
        return Engine::Ref<Engine::Transform>(
            Engine::GameObject::Create(name, pet->Transform())->Transform());
    }
    template <class V>
    Engine::Ref<V> AddVisualizer(CustomizationType type) {
        auto visualizer = pet->AddComponent<V>();
        visualizer->SetCustomizationType(type);
        visualizer->Inject(project.Container());
        return visualizer;
    }

    template <class T>
    T Await(Async::Task<T> task, int maxFrames = 10'000) {
        // Nothing else advances the virtual loop, so a task can complete only while it is run
        // here. The frame limit keeps a stuck task from running the loop forever.
        loop.RunUntil([&] { return task.IsCompleted(); }, maxFrames);
        return task.GetResult();
    }

    // The part objects under a target, alive ones only.
    static std::vector<std::string> Children(const Engine::Ref<Engine::Transform>& target) {
        std::vector<std::string> names;
        // Goes by child index, so an old part that is still leaving is listed before the newer
        // one.
        for (int i = 0; i < target->ChildCount(); ++i) {
            auto& child = target->GetChild(i).GameObject();
            if (!child.IsDestroyed()) names.push_back(child.Name());
        }
        return names;
    }
    static Engine::Ref<Engine::Renderer> RendererUnder(const Engine::Ref<Engine::Transform>& target) {
        return target->GameObject().GetComponentInChildren<Engine::Renderer>(true);
    }

    // Declared first, so it is constructed before the members below and destroyed after them.
    Engine::LogCapture log;
    Engine::Testing::VirtualLoop loop;
    // Stands before the pet because objects are created only once the loop and registry exist.
    Engine::SceneRegistry registry{&loop.Loop()};
    std::shared_ptr<Engine::AssetCatalog> catalog;
    std::shared_ptr<Engine::ScriptedAssetSource> source = std::make_shared<Engine::ScriptedAssetSource>();
    std::shared_ptr<Engine::Addressables> assets;
    Di::Context project{"Project"};
    std::shared_ptr<Services::Assets::AssetsService> service;
    Engine::Ref<Engine::GameObject> pet = Engine::GameObject::Create("Pet");

  private:
    int _guids = 0;
};

}  // namespace PartVisualizersTesting
