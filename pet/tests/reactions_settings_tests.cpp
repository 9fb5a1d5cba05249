/*
 * Checks how reaction settings get from JSON to the animator hashes that the view plays, and how
 * bad settings are refused. The shipped configuration is loaded to test its content, while
 * SmallSettings gives lists short enough to compare hash by hash. Faulty documents are written to
 * a temporary folder and must fail in Load; settings built in code never pass through Load, so the
 * view's constructor is tested for refusing them itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "engine/exceptions.h"
#include "engine/testing/temp_dir.h"
#include "foundation/configs/config_document.h"
#include "pet/reactions/reactions_settings.h"
#include "pet/reactions/reactions_view.h"
#include "pet_content/controllers.h"
#include "reactions_test_support.h"

namespace ReactionsTest {
namespace {

// Falls back to the parent of the working directory when the variable is unset, so the tests then
// depend on where they are started.
std::filesystem::path SourceConfigs() {
    const char* source = std::getenv("MOOBLE_SOURCE_DIR");
    return std::filesystem::path(source ? source : "..") / "assets" / "configs";
}

// The enumeration and the generated controllers name the same triggers in the same order.
TEST(ReactionsSettingsTest, TheTriggersAreTheControllersParameters) {
    const auto& names = PetContent::TriggerNames();
    // Has to stop the test on a mismatch, because the loop below indexes the names by enumeration
    // value and would run past the end of a shorter list.
    ASSERT_EQ(names.size(), static_cast<std::size_t>(kAnimationTriggerNameCount));
    for (int i = 0; i < kAnimationTriggerNameCount; ++i) {
        EXPECT_EQ(ToString(static_cast<T>(i)), names[i]);
        EXPECT_EQ(ParseAnimationTriggerName(names[i]), static_cast<T>(i));
    }
    // The animator looks parameters up by this hash of the name, so a trigger hashed in another
    // way would match no parameter of the controllers.
    EXPECT_EQ(TriggerHash(T::Greet_StandUp), Engine::Animator::StringToHash("Greet_StandUp"));
}

// Every part a look has reacts to being applied and removed, and every generic reaction has a
// choice, so the non-repeating pick always finds another animation.
TEST(ReactionsSettingsTest, TheShippedSettingsGiveEveryListAChoice) {
    const auto settings = ReactionsSettings::Load(SourceConfigs());
    const auto applied = settings.GetApplyTriggerHashesDict();
    const auto removed = settings.GetResetTriggerHashesDict();
    // Walks the enumeration by value from 0 to Beard, so a part added after Beard is not covered
    // until this bound moves.
    for (int part = 0; part <= static_cast<int>(CustomizationType::Beard); ++part) {
        const auto type = static_cast<CustomizationType>(part);
        if (type == CustomizationType::Chin) continue;  // no place in a look
        SCOPED_TRACE(part);
        ASSERT_TRUE(applied.contains(type) && removed.contains(type));
        EXPECT_GE(applied.at(type).size(), 1u);
        EXPECT_GE(removed.at(type).size(), 1u);
    }
    const auto reactions = settings.GetAnimationTriggerHashesByReactionType();
    for (auto type : {ReactionType::Good, ReactionType::Bad, ReactionType::Dance, ReactionType::Surprised}) {
        SCOPED_TRACE(ToString(type));
        ASSERT_TRUE(reactions.contains(type));
        // The set drops equal hashes: a list of Happy twice counts as one and fails, since two
        // entries alone do not make a choice.
        EXPECT_GE(std::set<int>(reactions.at(type).begin(), reactions.at(type).end()).size(), 2u);
    }
    // A repeated name shrinks the set: Happy, Laugh, Happy gives 2 against 3 and returns false.
    // Apply and remove lists are checked apart, so one name may stand in both.
    auto noRepeats = [](const std::vector<T>& names) {
        return std::set<T>(names.begin(), names.end()).size() == names.size();
    };
    for (const auto& reaction : settings.Reactions)
        EXPECT_TRUE(noRepeats(reaction.ApplyTriggerNames) && noRepeats(reaction.RemoveTriggerNames));
    for (const auto& animations : settings.ReactionAnimations)
        EXPECT_TRUE(noRepeats(animations.AnimationTriggerNames()));
}

TEST(ReactionsSettingsTest, TheHashesFollowTheListsInOrder) {
    const auto settings = SmallSettings();
    EXPECT_EQ(settings.Reactions[0].GetApplyTriggerHashes(),
              (TriggerHashes{TriggerHash(T::Happy), TriggerHash(T::Laugh)}));
    EXPECT_EQ(settings.GetResetTriggerHashesDict().at(CustomizationType::Eyes),
              TriggerHashes{TriggerHash(T::Sad)});
    EXPECT_EQ(settings.GetAnimationTriggerHashesByReactionType().at(ReactionType::Good),
              (TriggerHashes{TriggerHash(T::Happy), TriggerHash(T::Love)}));
}

TEST(ReactionsSettingsTest, AFaultyDocumentNamesItsFileAndFault) {
    struct Case {
        const char* document;
        // Text that the exception's message must contain, besides the path of the file.
        const char* fault;
    };
    const Case cases[] = {
        {"{\"Reactions\": [", "JSON"},
        {R"({"Reactions": [{"CustomizationType": "Tail", "ApplyTriggerNames": [], "RemoveTriggerNames": []}],
             "ReactionAnimations": []})",
         "Tail"},
        {R"({"Reactions": [], "ReactionAnimations": [{"_reactionType": "Good", "_animationTriggerNames": ["Wink"]}]})",
         "Wink"},
        {R"({"Reactions": [], "ReactionAnimations": [{"_reactionType": "Silly", "_animationTriggerNames": []}]})",
         "Silly"},
        {R"({"Reactions": [], "ReactionAnimations": [], "Extra": 1})", "Extra"},
        {R"({"Reactions": [{"CustomizationType": "Hat", "ApplyTriggerNames": [], "RemoveTriggerNames": []},
                          {"CustomizationType": "Hat", "ApplyTriggerNames": [], "RemoveTriggerNames": []}],
             "ReactionAnimations": []})",
         "twice"},
    };
    for (const auto& [document, fault] : cases) {
        SCOPED_TRACE(document);
        StorageTesting::TempDir folder;
        // The stream is a temporary, closed and flushed at the end of this statement, so Load
        // finds the whole document on disk.
        std::ofstream(folder.Path() / ReactionsSettings::kFile) << document;
        try {
            ReactionsSettings::Load(folder.Path());
            ADD_FAILURE() << "read";
        } catch (const Configs::ConfigDocumentException& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find((folder.Path() / ReactionsSettings::kFile).string()), std::string::npos)
                << message;
            EXPECT_NE(message.find(fault), std::string::npos) << message;
        }
    }
}

class ReactionsSettingsViewTest : public PetTest {};

TEST_F(ReactionsSettingsViewTest, AViewRefusesSettingsThatListAPartTwice) {
    auto settings = std::make_shared<ReactionsSettings>(SmallSettings());
    // SmallSettings lists Eyes already, which makes this entry the duplicate.
    settings->Reactions.push_back({CustomizationType::Eyes, {T::Love}, {T::No}});
    EXPECT_THROW(ReactionsView(body.Lock(), face.Lock(), settings), System::ArgumentException);
}

}  // namespace
}  // namespace ReactionsTest
