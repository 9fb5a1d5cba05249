#pragma once
// The pet's animator parameters. Both animator controllers name their parameters exactly after
// these members, and the animators are addressed by the engine's hash of that name.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Game::Mooble::View::Reactions {

enum class AnimationTriggerName : std::int32_t {
    ShowTeeth = 0,
    Angry = 1,
    Laugh = 2,
    No = 3,
    Sad = 4,
    DownFinger = 5,
    Happy = 6,
    Idle = 7,
    ModelPose = 8,
    Sad2 = 9,
    Sad3 = 10,
    ShowHand = 11,
    ShowHand2 = 12,
    ShowLeg = 13,
    ShowLeg2 = 14,
    Sleep = 15,
    Surprise = 16,
    Sadness = 17,
    Love = 18,
    Tired = 19,
    UpFinger = 20,
    Waiting = 21,
    Yawn = 22,
    Dance1 = 23,
    Dance2 = 24,
    Dance3 = 25,
    Blink = 26,
    FlyInSpace = 27,
    Listening = 28,
    Greetings = 29,
    Thinking = 30,
    Talking1 = 31,
    Talking2 = 32,
    Talking3 = 33,
    Disco = 34,
    Greet_JumpingOut = 35,
    Greet_BlowingGum = 36,
    Greet_Trapped = 37,
    Greet_Falling = 38,
    Greet_Stunned = 39,
    Greet_StandUp = 40,
};
inline constexpr int kAnimationTriggerNameCount = 41;

// Float parameters; `Loop` names the bool "Loop".
enum class AnimationParam : std::int32_t {
    JawOpen = 0,
    Loop = 1,
};

std::string_view ToString(AnimationTriggerName trigger);
std::string_view ToString(AnimationParam param);
std::optional<AnimationTriggerName> ParseAnimationTriggerName(std::string_view name);

// The animator's hash of the trigger's name.
int TriggerHash(AnimationTriggerName trigger);

}  // namespace Game::Mooble::View::Reactions
