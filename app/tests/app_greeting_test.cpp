// The greeting onboarding in the composed app, with a deployment that places the questionnaire in
// the greeting and switches the pet's first appearance on: a fresh run reaches the greeting on the
// chat screen. The app's scene has no gum, so the relay's greeting stands in for the show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app_test_world.h"
#include "json/value.h"

namespace AppTest {
namespace {

class AppGreeting : public AppWorld {
  protected:
    std::filesystem::path ConfigsPlacingTheQuestionnaireInTheGreeting(const std::filesystem::path& configs) {
        const auto copy = folder.Path() / "configs";
        std::filesystem::copy(configs, copy, std::filesystem::copy_options::recursive);
        std::ifstream in(copy / "remote_config_defaults.json");
        Json::Value defaults = Json::Parse(std::string(std::istreambuf_iterator<char>(in), {}));
        defaults["showOnBoarding"] = true;
        defaults["onBoardingPlacement"] = 1;
        defaults["isOnBoardingAppearanceEnabled"] = true;
        std::ofstream(copy / "remote_config_defaults.json", std::ios::trunc) << Json::Dump(defaults);
        return copy;
    }
};

TEST_F(AppGreeting, AFreshRunMeetsThePetsGreetingOnTheChat) {
    auto platform = Platform();
    platform.petCatalog = App::DefaultPetCatalog();
    platform.configsFolder = ConfigsPlacingTheQuestionnaireInTheGreeting(platform.configsFolder);
    Start(std::move(platform));
    Settle([&] { return app->IsMainStateApplied(); });
    Settle([&] { return log.Contains("[Assistant] Greet step 5"); });
    EXPECT_TRUE(log.Contains("[Assistant] Greet step 1"));
    EXPECT_TRUE(log.Contains("[Assistant] The first appearance has no gum to blow"));
    EXPECT_TRUE(log.Contains("[Assistant] Greet step 5")) << "the relay's greeting arrived";
}

}  // namespace
}  // namespace AppTest
