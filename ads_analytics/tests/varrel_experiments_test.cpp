/*
 * Tests how the resolver enters users into experiments, keeps them there or passes them over. A
 * resolver is built from JSON experiments and scripted draws, then run on parameters, a targeting
 * context and an in-memory IExperimentMemory. Its effects show in three places: the variants
 * selected in the parameters, the skip marks in the memory, and the returned pairs of experiment
 * id and variant id, which hold new entries only. An unscripted draw fails the test, so the
 * scripts also prove when no draw is taken.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ads_analytics/varrel/document_reader.h"
#include "ads_analytics/varrel/parameter.h"
#include "ads_analytics/varrel/resolvers/experiments_resolver.h"
#include "json/value.h"
#include "varrel_test_support.h"

namespace {

using namespace QuilloSdk::Varrel;
using namespace QuilloSdk::Varrel::Resolvers::Experiments;

// The fields are public so that a test can set up an earlier state and look at the marks
// afterwards. Nothing here stores a variant on entry; a test that needs a saved one puts it into
// the map itself.
class Memory final : public IExperimentMemory {
  public:
    bool firstLaunch = false;
    std::map<std::int32_t, std::int32_t> saved;
    std::map<std::int32_t, bool> skipped;

    bool IsFirstLaunch() const override { return firstLaunch; }
    bool IsExperimentSkipped(std::int32_t id) const override { return skipped.count(id) && skipped.at(id); }
    // 0 means that no variant is saved, which is why a variant with id 0 cannot be told from none.
    std::int32_t GetSavedVariantId(std::int32_t id) const override {
        return saved.count(id) ? saved.at(id) : 0;
    }
    // A false is stored too, so an empty map proves that the resolver made no call at all.
    void SetSkippedExperiment(std::int32_t id, bool isSkipped) override { skipped[id] = isSkipped; }
};

using VarrelTesting::ScriptedDraws;

// The percentage is JSON and not a number because null is a case of its own: the variant then
// takes part of the share the others leave.
Json::Value Variant(int id, Json::Value percentage, Json::Value parameters = Json::Value::array()) {
    return {{"id", id}, {"name", nullptr}, {"percentage", percentage}, {"parameters", parameters}};
}

Json::Value Sets(const char* key, Json::Value value) {
    return {{{"key", key}, {"value", value}, {"use_default_value", false}}};
}

// The defaults let everyone in: running, open to old users, 100 percent and no audience limits. A
// test states only what it changes.
Json::Value Experiment(int id, Json::Value variants, const char* status = "running",
                       bool newUsersOnly = false, double percentage = 100,
                       Json::Value segments = Json::Value::array()) {
    return {{"id", id},
            {"name", "e"},
            {"description", nullptr},
            {"status", status},
            {"new_users_only", newUsersOnly},
            {"percentage", percentage},
            {"variants", variants},
            {"segments", segments},
            {"performed_events", Json::Value::array()}};
}

// Tests rely on the order: index 0 is speed and index 1 is colour. With no conditions, both stay
// at "default" until something selects another value.
Parameters SomeParameters() {
    Parameters parameters;
    for (const char* key : {"speed", "colour"})
        parameters.emplace_back(Json::Value{{"id", 1},
                                            {"key", key},
                                            {"value", "default"},
                                            {"description", ""},
                                            {"conditions", Json::Value::array()}});
    return parameters;
}

TEST(VarrelExperiments, VariantSharesSplitWhatTheGivenSharesLeave) {
    struct Case {
        Json::Value variants;
        float draw;
        int chosen;
    };
    // The given 30 leaves 70, so each null variant gets 35 and the ranges end at 35, 65 and 100.
    // Draws of 20, 50 and 100 therefore land in variants 1, 2 and 3.
    const Json::Value nullThirtyNull = {Variant(1, nullptr), Variant(2, 30), Variant(3, nullptr)};
    // These shares add up to 60 only, yet a draw of 75 must still give a variant.
    const Json::Value thirtyThirty = {Variant(1, 30), Variant(2, 30)};
    const std::vector<Case> cases = {
        {nullThirtyNull, 20, 1}, {nullThirtyNull, 50, 2}, {nullThirtyNull, 100, 3},
        {thirtyThirty, 75, 2},   {thirtyThirty, 30, 1},   {{Variant(7, 0)}, 0, 7},
    };
    for (const Case& c : cases) {
        // The entry queue is empty because choosing a variant must take a variant draw only.
        ScriptedDraws draws{{}, {c.draw}};
        ExperimentsResolver resolver(Json::Value{Experiment(1, c.variants)}, draws.Draws());
        // The type is spelled out in full because the helper function Experiment above has the
        // same name.
        const Resolvers::Experiments::Experiment experiment(Experiment(1, c.variants));
        const ExperimentVariant* variant = resolver.ChooseVariant(experiment);
        ASSERT_NE(variant, nullptr);
        EXPECT_EQ(variant->Id, c.chosen) << Json::Dump(c.variants) << " at " << c.draw;
    }
}

// The entry draw runs from 0 to 1 and admits when it lies strictly below the percentage as a
// fraction. At 50 percent, 0.49 enters and 0.5 does not; at 0 percent even a draw of 0 is refused.
// A lost draw is remembered as a skip, unlike the other refusals tested below.
TEST(VarrelExperiments, EntryDrawAdmitsOrSkipsForGood) {
    struct Case {
        const char* name;
        double percentage;
        float entryDraw;
        bool entered;
    };
    const std::vector<Case> cases = {
        {"all admitted", 100, 0.999f, true}, {"one is the only miss", 100, 1.0f, false},
        {"none admitted", 0, 0.0f, false},   {"half, below", 50, 0.49f, true},
        {"half, at", 50, 0.5f, false},
    };
    for (const Case& c : cases) {
        // The second queue is on the variant scale of 0 to 100. The only variant holds the full
        // share, so 10 picks it.
        ScriptedDraws draws{{c.entryDraw}, {10}};
        const Json::Value data = {
            Experiment(4, {Variant(9, nullptr, Sets("speed", 3))}, "running", false, c.percentage)};
        Memory memory;
        Parameters parameters = SomeParameters();
        const auto entered =
            ExperimentsResolver(data, draws.Draws()).ResolveExperiments(parameters, {}, memory);
        EXPECT_EQ(entered == (EnteredExperiments{{4, 9}}), c.entered) << c.name;
        EXPECT_EQ(memory.IsExperimentSkipped(4), !c.entered) << c.name;
        EXPECT_EQ(parameters[0].SelectedVariant().StringValue(), c.entered ? "3" : "default") << c.name;
    }
}

// The experiment is for new users and for ios, while the memory reports no first launch and the
// context is empty, so a new entry would be impossible. A saved variant is applied all the same
// while the status is "running" or "collecting". The status "skipped", or a saved id 5 that no
// variant has, leaves the default.
TEST(VarrelExperiments, SavedVariantsStayWhateverTheAudienceAndStatusSay) {
    const Json::Value notMine = {
        {{"id", 1}, {"type", "string"}, {"value", {"ios"}}, {"option", "os"}, {"condition", "="}}};
    const Json::Value variants = {Variant(1, nullptr, Sets("speed", 1)),
                                  Variant(2, nullptr, Sets("speed", 2))};
    struct Case {
        const char* status;
        std::int32_t saved;
        const char* speed;
    };
    for (const Case& c : std::vector<Case>{{"running", 2, "2"},
                                           {"collecting", 2, "2"},
                                           {"skipped", 2, "default"},
                                           {"running", 5, "default"}}) {
        Memory memory;
        memory.saved[3] = c.saved;
        // With nothing scripted, drawing again for a saved experiment fails the test.
        ScriptedDraws none;
        Parameters parameters = SomeParameters();
        const auto entered =
            ExperimentsResolver(Json::Value{Experiment(3, variants, c.status, true, 100, notMine)},
                                none.Draws())
                .ResolveExperiments(parameters, {}, memory);
        // A saved variant is not reported again, even when it has been applied.
        EXPECT_TRUE(entered.empty());
        EXPECT_EQ(parameters[0].SelectedVariant().StringValue(), c.speed) << c.status << " " << c.saved;
        EXPECT_EQ(memory.saved[3], c.saved);
    }
}

// Each refused row has one reason only: the status, a launch that is not the first, or the
// audience.
TEST(VarrelExperiments, EntryNeedsRunningTheAudienceAndForNewUsersTheFirstLaunch) {
    const Json::Value mine = {
        {{"id", 1}, {"type", "string"}, {"value", {"android"}}, {"option", "os"}, {"condition", "="}}};
    const Json::Value notMine = {
        {{"id", 1}, {"type", "string"}, {"value", {"ios"}}, {"option", "os"}, {"condition", "="}}};
    struct Case {
        const char* name;
        const char* status;
        bool newUsersOnly;
        bool firstLaunch;
        Json::Value segments;
        bool entered;
    };
    const std::vector<Case> cases = {
        {"running", "running", false, false, mine, true},
        {"collecting", "collecting", false, true, mine, false},
        {"new users on the first launch", "running", true, true, mine, true},
        {"new users later", "running", true, false, mine, false},
        {"outside the audience", "running", false, true, notMine, false},
    };
    TargetingContext context;
    context.properties = {{"os", "android"}};
    for (const Case& c : cases) {
        Memory memory;
        memory.firstLaunch = c.firstLaunch;
        ScriptedDraws draws;
        // Refused cases get no draws, so they must be turned away before any is taken.
        if (c.entered) draws = {{0.5f}, {50}};
        Parameters parameters = SomeParameters();
        const Json::Value data = {Experiment(8, {Variant(1, nullptr, Sets("speed", 1))}, c.status,
                                             c.newUsersOnly, 100, c.segments)};
        const auto entered =
            ExperimentsResolver(data, draws.Draws()).ResolveExperiments(parameters, context, memory);
        EXPECT_EQ(!entered.empty(), c.entered) << c.name;
        // These refusals leave no skip mark, so the experiment stays open for a later run in which
        // its requirements are met.
        EXPECT_TRUE(memory.skipped.empty()) << c.name;
    }
}

TEST(VarrelExperiments, AKeyTakenEarlierKeepsALaterExperimentOutWithoutMemory) {
    Memory memory;
    memory.saved[1] = 11;
    // Experiment 1 is saved and draws nothing. The single entry draw is needed by experiment 3, so
    // experiment 2 has to be turned away over the taken key "speed" before its own entry draw.
    ScriptedDraws draws{{0.0f}, {50, 50}};
    const Json::Value data = {
        Experiment(1, {Variant(11, nullptr, Sets("speed", "first"))}),
        Experiment(2, {Variant(21, nullptr, Sets("speed", "second"))}),
        Experiment(3, {Variant(31, nullptr,
                               {{{"key", "colour"}, {"use_default_value", true}},
                                {{"key", "unknown"}, {"value", 1}, {"use_default_value", false}}})})};
    Parameters parameters = SomeParameters();
    // Gives colour a value other than its default, so that the check below can show that
    // use_default_value replaces what a condition selected. The unknown key next to it does not
    // prevent the entry.
    parameters[1].SelectValueVariant(Json::Value("by a condition"));
    const auto entered = ExperimentsResolver(data, draws.Draws()).ResolveExperiments(parameters, {}, memory);
    EXPECT_EQ(entered, (EnteredExperiments{{3, 31}}));
    EXPECT_EQ(parameters[0].SelectedVariant().StringValue(), "first");
    EXPECT_EQ(parameters[1].SelectedVariant().StringValue(), "default");
    EXPECT_FALSE(memory.IsExperimentSkipped(2));
    EXPECT_EQ(memory.GetSavedVariantId(2), 0);
}

// Having nothing to choose from takes no draw and leaves no skip mark.
TEST(VarrelExperiments, AnExperimentWithoutVariantsIsPassedOver) {
    Memory memory;
    ScriptedDraws none;
    Parameters parameters = SomeParameters();
    EXPECT_TRUE(ExperimentsResolver(Json::Value{Experiment(1, Json::Value::array())}, none.Draws())
                    .ResolveExperiments(parameters, {}, memory)
                    .empty());
    EXPECT_TRUE(memory.skipped.empty());
}

// Found by fuzzing: a variant id 0 reads back as "no variant", and a repeated experiment id
// could end up both saved and skipped.
TEST(VarrelExperiments, UnsavableVariantsAndRepeatedIdsAreNotEntered) {
    Memory memory;
    // One entry draw is enough for the first experiment 2 alone, so the unsavable variant and the
    // repeated id must both be refused without one.
    ScriptedDraws draws{{0.0f}, {50, 50}};
    const Json::Value data = {Experiment(1, {Variant(0, nullptr, Sets("speed", 0))}),
                              Experiment(2, {Variant(5, nullptr, Sets("speed", 5))}),
                              Experiment(2, {Variant(6, nullptr, Sets("colour", 6))})};
    Parameters parameters = SomeParameters();
    const auto entered = ExperimentsResolver(data, draws.Draws()).ResolveExperiments(parameters, {}, memory);
    EXPECT_EQ(entered, (EnteredExperiments{{2, 5}}));
    EXPECT_TRUE(memory.skipped.empty());
    // Experiment 1 was refused and so did not claim "speed", which leaves the key free for
    // experiment 2.
    EXPECT_EQ(parameters[0].SelectedVariant().StringValue(), "5");
    EXPECT_EQ(parameters[1].SelectedVariant().StringValue(), "default");
}

// The status is matched with its case, so "Running" is refused. The experiment's percentage may
// not be null, although a variant's may. The empty variant lists are not the cause of the
// exceptions, since the resolver accepts them elsewhere.
TEST(VarrelExperiments, StatusAndPresenceAreChecked) {
    Json::Value badStatus = Experiment(1, Json::Value::array(), "Running");
    Json::Value nullPercentage = Experiment(1, Json::Value::array());
    nullPercentage["percentage"] = nullptr;
    Json::Value noFlag = Experiment(1, Json::Value::array());
    noFlag.erase("new_users_only");
    Json::Value nullFlag = Experiment(1, {Variant(1, 10, {{{"key", "k"}, {"use_default_value", nullptr}}})});
    // Building the resolver is enough to throw, so a bad document is refused before a parameter or
    // the memory can be touched.
    for (const Json::Value& data : {badStatus, nullPercentage, noFlag, nullFlag})
        EXPECT_THROW(ExperimentsResolver(Json::Value{data}), VarrelDocumentException) << Json::Dump(data);
}

}  // namespace
