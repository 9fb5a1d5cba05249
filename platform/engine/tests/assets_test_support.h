#pragma once
// A loop with a scene registry, a catalogue and an asset system over a scripted source.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "async/task.h"
#include "async/testing/failure_of.h"
#include "engine/assets/addressables.h"
#include "engine/assets/scripted_asset_source.h"
#include "engine/objects/objects.h"
#include "engine/testing/virtual_loop.h"

namespace AssetsTest {

// A valid GUID made from a small number.
inline std::string Guid(int n) {
    char text[33];
    std::snprintf(text, sizeof text, "%032x", n);
    return text;
}

using Async::Testing::FailureOf;

class AssetsFixture : public ::testing::Test {
  protected:
    AssetsFixture() { loop.RunFrame(); }

    // Starts the system once the catalogue is filled.
    Engine::Addressables& Start() {
        assets = std::make_shared<Engine::Addressables>(catalog, source);
        return *assets;
    }

    template <class T>
    T Await(Async::Task<T> task, int maxFrames = 600) {
        loop.RunUntil([&] { return task.IsCompleted(); }, maxFrames);
        return task.GetResult();
    }

    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry registry{&loop.Loop()};
    std::shared_ptr<Engine::AssetCatalog> catalog = std::make_shared<Engine::AssetCatalog>();
    std::shared_ptr<Engine::ScriptedAssetSource> source = std::make_shared<Engine::ScriptedAssetSource>();
    std::shared_ptr<Engine::Addressables> assets;
};

}  // namespace AssetsTest
