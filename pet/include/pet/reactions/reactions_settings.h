#pragma once
// Which animations answer which customisation part and which generic reaction: the configuration
// document reactions_settings.json, shared by every reactions view.
#include <filesystem>
#include <map>
#include <string_view>
#include <vector>

#include "customization/customization_type.h"
#include "json/value.h"
#include "pet/reactions/animation_trigger_name.h"
#include "pet/reactions/reaction_type.h"

namespace Game::Mooble::View::Reactions {

using TriggerHashes = std::vector<int>;

struct CustomizationReactionType {
    ::Game::Customization::CustomizationType CustomizationType =
        ::Game::Customization::CustomizationType::None;
    std::vector<AnimationTriggerName> ApplyTriggerNames;   // an item of the part was applied
    std::vector<AnimationTriggerName> RemoveTriggerNames;  // an item of the part was removed

    TriggerHashes GetApplyTriggerHashes() const;
    TriggerHashes GetResetTriggerHashes() const;
};

class ReactionAnimations {
  public:
    ReactionAnimations() = default;
    ReactionAnimations(::Game::Mooble::View::Reactions::ReactionType type,
                       std::vector<AnimationTriggerName> names)
        : _reactionType(type), _animationTriggerNames(std::move(names)) {}

    ::Game::Mooble::View::Reactions::ReactionType ReactionType() const { return _reactionType; }
    const std::vector<AnimationTriggerName>& AnimationTriggerNames() const { return _animationTriggerNames; }
    TriggerHashes GetTriggerHashes() const;

  private:
    friend void from_json(const Json::Value& json, ReactionAnimations& animations);
    ::Game::Mooble::View::Reactions::ReactionType _reactionType = ReactionType::Good;
    std::vector<AnimationTriggerName> _animationTriggerNames;
};

struct ReactionsSettings {
    static constexpr std::string_view kFile = "reactions_settings.json";

    std::vector<CustomizationReactionType> Reactions;
    std::vector<::Game::Mooble::View::Reactions::ReactionAnimations> ReactionAnimations;

    // These throw System::ArgumentException when a part or a reaction type occurs twice.
    std::map<::Game::Customization::CustomizationType, TriggerHashes> GetApplyTriggerHashesDict() const;
    std::map<::Game::Customization::CustomizationType, TriggerHashes> GetResetTriggerHashesDict() const;
    std::map<::Game::Mooble::View::Reactions::ReactionType, TriggerHashes>
    GetAnimationTriggerHashesByReactionType() const;

    // The document in `configsFolder`; throws Configs::ConfigDocumentException naming the file.
    static ReactionsSettings Load(const std::filesystem::path& configsFolder);
};

// Names, not numbers, in the document; unknown names, unknown members and repeated parts or
// reaction types throw Json::TypeMismatchException.
void from_json(const Json::Value& json, CustomizationReactionType& reaction);
void from_json(const Json::Value& json, ReactionAnimations& animations);
void from_json(const Json::Value& json, ReactionsSettings& settings);

}  // namespace Game::Mooble::View::Reactions
