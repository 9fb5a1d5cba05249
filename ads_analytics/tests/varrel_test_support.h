#pragma once
// What the remote-configuration tests share: experiment draws handed out in a set order.
#include <gtest/gtest.h>

#include <deque>

#include "ads_analytics/varrel/resolvers/experiment_memory.h"

namespace VarrelTesting {

// The test fails when a draw is taken that was not scripted.
struct ScriptedDraws {
    std::deque<float> entries;
    std::deque<float> variants;

    QuilloSdk::Varrel::Resolvers::Experiments::ExperimentDraws Draws() {
        return {[this] { return Take(entries); }, [this] { return Take(variants); }};
    }
    static float Take(std::deque<float>& queue) {
        if (queue.empty()) {
            ADD_FAILURE() << "an unexpected draw";
            return 0.0f;
        }
        const float value = queue.front();
        queue.pop_front();
        return value;
    }
};

}  // namespace VarrelTesting
