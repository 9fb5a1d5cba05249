// Speed of dressing the pet: in the composed app's main state, the pet view applies a look that
// changes every part (two such looks in turn) and the frames are stepped until it has completed.
// Counters: the frames it took and the longest frame's main-thread time (goal: none over 4 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

#include "bench_main_world.h"
#include "customization/i_customization_service.h"
#include "engine/assets/addressables.h"
#include "engine/scenes/scene_manager.h"
#include "pet/appearance/customization_item_configs.h"
#include "pet/scene/pet_content_cache.h"
#include "pet/view/mooble_view.h"

namespace {

using Game::Customization::CustomizationProfile;
using Game::Customization::CustomizationType;

Engine::Ref<Game::Mooble::View::MoobleView> PetView() {
    auto* scene = Engine::SceneManager::GetSceneByName("Main");
    if (!scene) return {};
    for (const auto& root : scene->GetRootGameObjects())
        if (root->Name() == "Pet") return root->GetComponent<Game::Mooble::View::MoobleView>();
    return {};
}

// The n-th item of every part that has one (wrapping), on the current look's maps.
CustomizationProfile FullLook(const CustomizationProfile& current, std::size_t n) {
    std::map<CustomizationType,
             std::vector<std::shared_ptr<const Game::Customization::BaseCustomizationItemConfig>>>
        byPart;
    for (const auto& item :
         Game::Mooble::Scene::PetContentCache::Items(Engine::Addressables::RequireCurrent().Catalog()))
        byPart[item->CustomizationType()].push_back(item);
    auto look = current.Copy();
    for (const auto& [type, items] : byPart) look.Set(type, items[n % items.size()]);
    return look;
}

void BM_FullLookChange(benchmark::State& state) {
    Bench::MainWorld world;
    if (!world.StepToTheMainState()) {
        state.SkipWithError("the main state was not reached");
        return;
    }
    auto view = PetView();
    if (!view.IsAssigned()) {
        state.SkipWithError("the pet view is not in the scene");
        return;
    }
    const auto current = world.app->Container()
                             .Resolve<Game::Services::Customization::ICustomizationService>()
                             ->CurrentProfile();
    const CustomizationProfile looks[] = {FullLook(current, 1), FullLook(current, 0)};
    double longestMs = 0, frames = 0;
    std::size_t turn = 0;
    for (auto _ : state) {
        auto applying = view->ApplyCustomizationProfile(looks[turn++ % 2]);
        for (int frame = 0; frame < 600 && !applying.IsCompleted(); ++frame) {
            const auto start = std::chrono::steady_clock::now();
            world.loop.Step(1.0 / 60);
            longestMs = std::max(
                longestMs,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            ++frames;
        }
        if (!applying.IsCompleted()) {
            state.SkipWithError("the look did not complete in 600 frames");
            return;
        }
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["longest_frame_ms"] = longestMs;
}
BENCHMARK(BM_FullLookChange)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
