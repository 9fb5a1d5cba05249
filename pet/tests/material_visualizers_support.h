/*
 * Gives each test its own catalogue, asset source and injected assets service, so that loads can
 * be held, failed and counted from the test. An asset is added in two places: the catalogue ties a
 * generated guid to an address, and the source supplies the object for that address. The returned
 * reference carries only the guid, so a visualiser has to go through the service to reach the
 * asset. Tests then start a pass, run the loop until it ends and ask the service how many holders
 * remain.
 */
#pragma once
// A stage for the pet's visualisers without the pet: the real assets service over a scripted
// asset source on a virtual loop, items made in code, and looks with all their maps.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "di/di.h"
#include "di/scene_loader.h"
#include "engine/assets/addressables.h"
#include "engine/assets/asset_reference.h"
#include "engine/assets/scripted_asset_source.h"
#include "engine/log.h"
#include "engine/objects/objects.h"
#include "engine/rendering/material.h"
#include "engine/rendering/shader.h"
#include "engine/testing/virtual_loop.h"
#include "foundation/services/assets/assets_service.h"
#include "foundation/services/assets/assets_service_installer.h"
#include "pet/appearance/customization_item_configs.h"
#include "pet/appearance/customization_profile.h"

namespace VisualizersTest {

// An item of class T as the items document would give it.
template <class T>
struct Item : T {
    // The fields belong to a base class that depends on T, so they can be named only through
    // this->.
    template <class TRef>
    Item(std::string id, std::shared_ptr<TRef> reference, bool drawable = false) {
        this->_id = std::move(id);
        this->_assetReference = std::move(reference);
        this->_drawable = drawable;
    }
};

// The maps start empty but not null, so tests can write straight into them. Each call makes new
// ones, which keeps the colours of two looks apart.
inline Game::Customization::CustomizationProfile Look() {
    Game::Customization::CustomizationProfile look;
    look.Colors = std::make_shared<Game::Customization::ColorsMap>();
    look.Materials = std::make_shared<Game::Customization::MaterialsMap>();
    look.Vfx = std::make_shared<Game::Customization::VfxMap>();
    return look;
}

class Stage : public ::testing::Test {
  protected:
    void SetUp() override {
        loop.RunFrame();
        project.AddInstaller<Services::Assets::AssetsServiceInstaller>().Compose();
        service = project.Container().Resolve<Services::Assets::AssetsService>();
    }

    static std::string Guid(int n) {
        // Room for 32 hexadecimal digits and the terminator. For example, 10 becomes 31 zeros
        // followed by "a".
        char text[33];
        std::snprintf(text, sizeof text, "%032x", n);
        return text;
    }

    // A catalogued material named after its address.
    std::shared_ptr<Engine::AssetReferenceMaterial> AddMaterial(
        const std::string& address, std::shared_ptr<Engine::Material> material = nullptr) {
        if (!material) material = std::make_shared<Engine::Material>(Engine::Shader::Create("Test/Part"));
        // A material passed in by the caller is renamed too; tests recognise what a renderer shows
        // by this name.
        material->SetName(address);
        // The counter goes up here and is read again for the reference below, so the entry and the
        // reference carry the same guid.
        catalog->Add({address, Guid(++_guids), Engine::AssetKind::Material, address + ".json", {}});
        source->Provide(address, material);
        return std::make_shared<Engine::AssetReferenceMaterial>(Guid(_guids));
    }

    // A catalogued object template whose root is named after its address.
    std::shared_ptr<Engine::AssetReferenceGameObject> AddObject(const std::string& address,
                                                                Engine::Vector3 scale = {1, 1, 1}) {
        // The builder runs whenever the template is instantiated, after this call has returned, so
        // it captures the address and scale by value.
        catalog->AddTemplate(address, Guid(++_guids), [address, scale] {
            auto root = Engine::GameObject::Create(address);
            root->Transform().SetLocalScale(scale);
            return root;
        });
        // The builder is looked up in the catalogue, so AddTemplate has to come first.
        source->Provide(address, std::make_shared<Engine::Template>(address, *catalog->FindBuilder(address)));
        return std::make_shared<Engine::AssetReferenceGameObject>(Guid(_guids));
    }

    // A visualiser on an object of its own, injected as a scene would.
    template <class T>
    Engine::Ref<T> Add(const std::string& name) {
        auto visualizer = Engine::GameObject::Create(name)->AddComponent<T>();
        visualizer->Inject(project.Container());
        return visualizer;
    }

    template <class T>
    T Await(Async::Task<T> task, int maxFrames = 600) {
        loop.RunUntil([&] { return task.IsCompleted(); }, maxFrames);
        return task.GetResult();
    }

    int Holders(const Engine::AssetReference& reference) const {
        // A reference the service has no record of counts as held by nobody.
        return service->HoldersOf(reference).value_or(0);
    }

    // The order of these members matters: the registry is built from the loop, and the asset
    // system from the catalogue and the source. Destruction runs the other way, so the log capture
    // goes last.
    Engine::LogCapture log;
    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry registry{&loop.Loop()};
    std::shared_ptr<Engine::AssetCatalog> catalog = std::make_shared<Engine::AssetCatalog>();
    std::shared_ptr<Engine::ScriptedAssetSource> source = std::make_shared<Engine::ScriptedAssetSource>();
    std::shared_ptr<Engine::Addressables> assets = std::make_shared<Engine::Addressables>(catalog, source);
    Di::Context project{"Project"};
    std::shared_ptr<Services::Assets::AssetsService> service;

  private:
    int _guids = 0;
};

}  // namespace VisualizersTest
