/*
 * Converts the trigger and reaction enums to and from text with tables in which a name's index is
 * the enum's value. Printing and parsing share a table, so the two directions cannot drift apart.
 * An unknown value prints as an empty view, and an unknown name parses to no value.
 */
#include "pet/reactions/animation_trigger_name.h"

#include <array>

#include "engine/animation/animator.h"
#include "pet/reactions/reaction_type.h"

namespace Game::Mooble::View::Reactions {

namespace {

// The order must match AnimationTriggerName: "ShowTeeth" is 0 and "Angry" is 1, and an entry
// inserted in the middle shifts those behind it. Too many names fail to compile, but too few leave
// empty ones at the end.
constexpr std::array<std::string_view, kAnimationTriggerNameCount> kTriggerNames = {
    "ShowTeeth",
    "Angry",
    "Laugh",
    "No",
    "Sad",
    "DownFinger",
    "Happy",
    "Idle",
    "ModelPose",
    "Sad2",
    "Sad3",
    "ShowHand",
    "ShowHand2",
    "ShowLeg",
    "ShowLeg2",
    "Sleep",
    "Surprise",
    "Sadness",
    "Love",
    "Tired",
    "UpFinger",
    "Waiting",
    "Yawn",
    "Dance1",
    "Dance2",
    "Dance3",
    "Blink",
    "FlyInSpace",
    "Listening",
    "Greetings",
    "Thinking",
    "Talking1",
    "Talking2",
    "Talking3",
    "Disco",
    "Greet_JumpingOut",
    "Greet_BlowingGum",
    "Greet_Trapped",
    "Greet_Falling",
    "Greet_Stunned",
    "Greet_StandUp",
};

constexpr std::array<std::string_view, 4> kReactionTypeNames = {"Good", "Bad", "Dance", "Surprised"};

template <class E, std::size_t N>
std::optional<E> Parse(const std::array<std::string_view, N>& names, std::string_view name) {
    // The comparison is exact, including case. "Dance" is found at index 2 of the reaction names
    // and becomes the enum value 2.
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

template <std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, int value) {
    // With four names, 3 gives "Surprised", while 4 or -1 gives an empty view instead of reading
    // outside the array.
    return value >= 0 && value < static_cast<int>(N) ? names[value] : std::string_view();
}

}  // namespace

std::string_view ToString(AnimationTriggerName trigger) {
    return NameOf(kTriggerNames, static_cast<int>(trigger));
}

std::string_view ToString(AnimationParam param) {
    return param == AnimationParam::JawOpen ? "JawOpen" : param == AnimationParam::Loop ? "Loop" : "";
}

std::optional<AnimationTriggerName> ParseAnimationTriggerName(std::string_view name) {
    return Parse<AnimationTriggerName>(kTriggerNames, name);
}

// The id comes from the printed name, so that text has to equal the parameter's name in the
// animator controller.
int TriggerHash(AnimationTriggerName trigger) {
    return Engine::Animator::StringToHash(ToString(trigger));
}

std::string_view ToString(ReactionType type) {
    return NameOf(kReactionTypeNames, static_cast<int>(type));
}

std::optional<ReactionType> ParseReactionType(std::string_view name) {
    return Parse<ReactionType>(kReactionTypeNames, name);
}

}  // namespace Game::Mooble::View::Reactions
