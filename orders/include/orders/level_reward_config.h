#pragma once
#include <string>

namespace Game::Services::LevelsRewards {

// A reward waiting in the level-rewards queue: its kind and how much of it.
struct LevelRewardConfig {
    std::string rewardType;
    int amount = 0;
};

}  // namespace Game::Services::LevelsRewards
