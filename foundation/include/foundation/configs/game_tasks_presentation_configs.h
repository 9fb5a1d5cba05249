#pragma once
// The two lookups of the task panels: a picture per task tier and the reward-preview templates.
// They are generic over the tier, picture, template and reward types, which belong to the task
// screens; a document gives the tier as its number and the picture as its asset address.
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "json/value.h"

namespace Configs {

template <class TTier, class TSprite>
struct TierSprites {
    TTier tier{};
    TSprite sprite{};
};

template <class TTier, class TSprite>
struct GameTasksTierSpritesConfig {
    std::vector<TierSprites<TTier, TSprite>> TierSpritesList;

    // The sprite of the first entry for `tier`; none when no entry has it.
    std::optional<TSprite> GetTierSprite(TTier tier) const {
        for (const auto& entry : TierSpritesList)
            if (entry.tier == tier) return entry.sprite;
        return std::nullopt;
    }
};

// TPreview answers `bool IsMatching(const TReward&) const`.
template <class TPreview>
struct GameTasksRewardsPreviewSet {
    std::vector<std::shared_ptr<TPreview>> RewardPreviews;

    // The first template in list order that matches the reward.
    template <class TReward>
    bool TryGetTaskRewardPreviewTemplate(const TReward& levelReward,
                                         std::shared_ptr<TPreview>& preview) const {
        for (const auto& candidate : RewardPreviews) {
            if (candidate && candidate->IsMatching(levelReward)) {
                preview = candidate;
                return true;
            }
        }
        preview.reset();
        return false;
    }
};

template <class TTier, class TSprite>
void from_json(const Json::Value& json, TierSprites<TTier, TSprite>& entry) {
    if constexpr (std::is_enum_v<TTier>)
        entry.tier = static_cast<TTier>(json.at("tier").template get<std::underlying_type_t<TTier>>());
    else
        json.at("tier").get_to(entry.tier);
    json.at("sprite").get_to(entry.sprite);
}

template <class TTier, class TSprite>
void from_json(const Json::Value& json, GameTasksTierSpritesConfig<TTier, TSprite>& config) {
    json.at("TierSprites").get_to(config.TierSpritesList);
}

}  // namespace Configs
