/*
 * Loads the reactions settings from JSON and turns their trigger names into the hashes that
 * animators take. The from_json overloads nest: the settings read two lists, and the entries read
 * names into enums, throwing on an unknown one. The dictionary getters then group the hashes by
 * customisation part or reaction type. Loading runs two of these getters as a check, so a repeated
 * key is refused along with the file, before a view asks for the maps.
 */
#include "pet/reactions/reactions_settings.h"

#include <set>
#include <string>

#include "customization/saved_types.h"
#include "engine/exceptions.h"
#include "foundation/configs/config_document.h"
#include "json/detail/type_info.h"
#include "json/exceptions.h"

namespace Game::Mooble::View::Reactions {

using ::Game::Customization::CustomizationType;

namespace {

// Order and repeats are kept: a name listed twice gives two equal hashes, which makes it more
// likely to be picked at random.
TriggerHashes HashesOf(const std::vector<AnimationTriggerName>& names) {
    TriggerHashes hashes;
    hashes.reserve(names.size());
    for (auto name : names) hashes.push_back(TriggerHash(name));
    return hashes;
}

// The part names are those of the saved looks.
CustomizationType ParsePart(const Json::Value& json) {
    ::Game::Customization::RegisterSavedTypes();
    const auto name = json.get<std::string>();
    // RequireEnum looks the type up among the registered ones, which is why registration comes
    // first. The name has to match exactly.
    for (const auto& [known, value] : Json::Detail::RequireEnum(typeid(CustomizationType)).Values)
        if (known == name) return static_cast<CustomizationType>(value);
    throw Json::TypeMismatchException("Unknown customisation type \"" + name + "\"");
}

std::vector<AnimationTriggerName> ParseTriggers(const Json::Value& json) {
    std::vector<AnimationTriggerName> triggers;
    for (const auto& item : json) {
        const auto name = item.get<std::string>();
        const auto trigger = ParseAnimationTriggerName(name);
        // One unknown name rejects the whole list; dropping it instead would leave a misspelt
        // reaction silently missing.
        if (!trigger) throw Json::TypeMismatchException("Unknown animation trigger \"" + name + "\"");
        triggers.push_back(*trigger);
    }
    return triggers;
}

std::string NameOf(CustomizationType type) {
    ::Game::Customization::RegisterSavedTypes();
    for (const auto& [name, value] : Json::Detail::RequireEnum(typeid(CustomizationType)).Values)
        if (value == static_cast<int>(type)) return name;
    // A value without a registered name is shown as its number, so the error message can still
    // identify it.
    return std::to_string(static_cast<int>(type));
}

std::string NameOf(ReactionType type) {
    return std::string(ToString(type));
}

// Builds a map from a list, with keyOf giving an item's key and hashesOf its hashes. Keys must be
// unique: emplace reports an existing key, and that becomes an exception, so entries are neither
// merged nor overwritten. Two entries for Teeth, for example, throw with that part named in the
// message. A new key type needs its own NameOf overload.
template <class Key, class Item, class KeyOf, class HashesOf>
std::map<Key, TriggerHashes> ByKey(const std::vector<Item>& items, KeyOf keyOf, HashesOf hashesOf) {
    std::map<Key, TriggerHashes> map;
    for (const auto& item : items)
        if (!map.emplace(keyOf(item), hashesOf(item)).second)
            throw System::ArgumentException("The reactions settings list \"" + NameOf(keyOf(item)) +
                                            "\" twice");
    return map;
}

}  // namespace

TriggerHashes CustomizationReactionType::GetApplyTriggerHashes() const {
    return HashesOf(ApplyTriggerNames);
}

TriggerHashes CustomizationReactionType::GetResetTriggerHashes() const {
    return HashesOf(RemoveTriggerNames);
}

TriggerHashes ReactionAnimations::GetTriggerHashes() const {
    return HashesOf(_animationTriggerNames);
}

// A new map is built on each call, so a caller that looks up often should keep the result.
std::map<CustomizationType, TriggerHashes> ReactionsSettings::GetApplyTriggerHashesDict() const {
    return ByKey<CustomizationType>(
        Reactions, [](const auto& r) { return r.CustomizationType; },
        [](const auto& r) { return r.GetApplyTriggerHashes(); });
}

std::map<CustomizationType, TriggerHashes> ReactionsSettings::GetResetTriggerHashesDict() const {
    return ByKey<CustomizationType>(
        Reactions, [](const auto& r) { return r.CustomizationType; },
        [](const auto& r) { return r.GetResetTriggerHashes(); });
}

std::map<ReactionType, TriggerHashes> ReactionsSettings::GetAnimationTriggerHashesByReactionType() const {
    return ByKey<ReactionType>(
        ReactionAnimations, [](const auto& a) { return a.ReactionType(); },
        [](const auto& a) { return a.GetTriggerHashes(); });
}

ReactionsSettings ReactionsSettings::Load(const std::filesystem::path& configsFolder) {
    return Configs::LoadConfig<ReactionsSettings>(configsFolder / kFile);
}

void from_json(const Json::Value& json, CustomizationReactionType& reaction) {
    Configs::RequireKnownMembers(json, {"CustomizationType", "ApplyTriggerNames", "RemoveTriggerNames"},
                                 "CustomizationReactionType");
    // at throws when a member is missing, so both trigger lists are required; a part with nothing
    // to play needs an empty list.
    reaction.CustomizationType = ParsePart(json.at("CustomizationType"));
    reaction.ApplyTriggerNames = ParseTriggers(json.at("ApplyTriggerNames"));
    reaction.RemoveTriggerNames = ParseTriggers(json.at("RemoveTriggerNames"));
}

void from_json(const Json::Value& json, ReactionAnimations& animations) {
    Configs::RequireKnownMembers(json, {"_reactionType", "_animationTriggerNames"}, "ReactionAnimations");
    const auto name = json.at("_reactionType").get<std::string>();
    const auto type = ParseReactionType(name);
    // Checked before the object is written, so an unknown type leaves it as it was.
    if (!type) throw Json::TypeMismatchException("Unknown reaction type \"" + name + "\"");
    animations._reactionType = *type;
    animations._animationTriggerNames = ParseTriggers(json.at("_animationTriggerNames"));
}

void from_json(const Json::Value& json, ReactionsSettings& settings) {
    Configs::RequireKnownMembers(json, {"Reactions", "ReactionAnimations"}, "ReactionsSettings");
    json.at("Reactions").get_to(settings.Reactions);
    json.at("ReactionAnimations").get_to(settings.ReactionAnimations);
    try {
        // The maps are dropped; the calls are made for the exception on a repeated key. The reset
        // map needs no call, because it takes its keys from the same list as the apply map.
        settings.GetApplyTriggerHashesDict();
        settings.GetAnimationTriggerHashesByReactionType();
    } catch (const System::ArgumentException& repeated) {
        // Rethrown as a JSON error, so a repeated key and an unknown name reach the caller as the
        // same kind of failure.
        throw Json::TypeMismatchException(repeated.what());
    }
}

}  // namespace Game::Mooble::View::Reactions
