/*
 * Checks a random roll whose chance of success grows with each miss and falls back to the plain
 * chance after a hit or a reset. Most tests feed the roller from a scripted queue, so a roll meets
 * a known number and its threshold can be tested closely. The last test draws from the engine's
 * seeded generator instead and checks only the overall hit rate.
 */
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "engine/random.h"
#include "foundation/utils/random_tools/pseudo_random_proc.h"

using Utils::RandomTools::PseudoRandomProc;

namespace {

// Random numbers given by the test, in order.
class Script {
  public:
    // The returned function captures this, so the Script must outlive the roller and stay at its
    // address. It reads the queue at call time: numbers may be pushed after the roller is built,
    // but must be there before the roll.
    PseudoRandomProc::RandomValue Source() {
        return [this] {
            float next = _values.front();
            _values.pop_front();
            return next;
        };
    }
    void Push(std::vector<float> values) { _values.insert(_values.end(), values.begin(), values.end()); }
    bool Empty() const { return _values.empty(); }

  private:
    std::deque<float> _values;
};

TEST(PseudoRandomProc, ThresholdRisesAfterEachMiss) {
    // Chance 0.25: thresholds 0.25, 0.3333, 0.4444, 0.5926, 0.7901, then above 1.
    const float thresholds[] = {0.25f, 0.33333f, 0.44444f, 0.59259f, 0.79012f};
    for (std::size_t hitAt = 0; hitAt < 5; ++hitAt) {
        Script script;
        PseudoRandomProc roller(0.25f, script.Source());
        // A miss divides the next threshold by 1 - 0.25: 0.25 / 0.75 = 0.3333, then 0.3333 / 0.75
        // = 0.4444. The margin of 0.0002 keeps float rounding from deciding the result.
        for (std::size_t k = 0; k < hitAt; ++k) {
            script.Push({thresholds[k] + 0.0002f});
            EXPECT_FALSE(roller.Proc()) << "roll " << k;
        }
        script.Push({thresholds[hitAt] - 0.0002f});
        EXPECT_TRUE(roller.Proc()) << "roll " << hitAt;
        script.Push({0.2501f});  // back to the plain chance after a hit
        EXPECT_FALSE(roller.Proc());
    }
}

TEST(PseudoRandomProc, SixthRollAfterFiveMissesAlwaysHits) {
    Script script;
    PseudoRandomProc roller(0.25f, script.Source());
    // The sixth threshold is 0.7901 / 0.75 = 1.053, so even a random number of 1 hits.
    script.Push({1, 1, 1, 1, 1, 1});
    std::vector<bool> results;
    for (int i = 0; i < 6; ++i) results.push_back(roller.Proc());
    EXPECT_EQ(results, (std::vector<bool>{false, false, false, false, false, true}));
}

struct EdgeCase {
    const char* name;
    float chance;
    std::vector<float> randoms;
    std::vector<bool> hits;
};

// A number equal to the threshold hits, which is why chance 0 still hits on exactly 0, while a
// negative chance misses even then.
TEST(PseudoRandomProc, EdgeChances) {
    const EdgeCase cases[] = {
        {"chance 1 always hits", 1.0f, {1, 1, 0.5f}, {true, true, true}},
        {"chance above 1 always hits", 1.5f, {1, 1}, {true, true}},
        {"negative chance never hits", -0.1f, {0, 0, 0}, {false, false, false}},
        {"chance 0 hits only on exactly 0",
         0.0f,
         {0.0001f, 0.0001f, 0, 0.0001f},
         {false, false, true, false}},
    };
    for (const auto& c : cases) {
        Script script;
        script.Push(c.randoms);
        PseudoRandomProc roller(c.chance, script.Source());
        std::vector<bool> hits;
        for (std::size_t i = 0; i < c.randoms.size(); ++i) hits.push_back(roller.Proc());
        EXPECT_EQ(hits, c.hits) << c.name;
    }
}

TEST(PseudoRandomProc, ResetAndMixedChancesShareTheRaisedChance) {
    Script script;
    PseudoRandomProc roller(0.25f, script.Source());
    script.Push({0.9f, 0.9f, 0.3f});
    EXPECT_FALSE(roller.Proc());
    EXPECT_FALSE(roller.Proc());
    // Without the reset the threshold would be 0.4444 after two misses, and 0.3 would hit.
    roller.Reset();
    EXPECT_FALSE(roller.Proc());  // 0.3 above the plain 0.25 again

    roller.Reset();
    script.Push({0.9f, 0.5f});
    EXPECT_FALSE(roller.Proc(0.5f));  // a miss at 0.5 halves the divisor ...
    EXPECT_TRUE(roller.Proc(0.25f));  // ... so 0.25 has the threshold 0.5

    roller.Reset(0.75f);
    script.Push({0.75f});
    EXPECT_TRUE(roller.Proc());
    EXPECT_TRUE(script.Empty());
}

TEST(PseudoRandomProc, UsesTheEngineRandomByDefault) {
    Engine::Random::InitState(3);
    PseudoRandomProc roller(0.5f);
    int hits = 0;
    // At 0.5 one miss raises the threshold to 1, so a hit takes 1.5 rolls on average, about 667
    // hits in 1000.
    for (int i = 0; i < 1000; ++i) hits += roller.Proc() ? 1 : 0;
    // Misses raise the chance, so the rate lies well above 0.5 and below 1.
    EXPECT_GT(hits, 550);
    EXPECT_LT(hits, 900);
}

}  // namespace
