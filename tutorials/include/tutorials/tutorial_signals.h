#pragma once
// The tutorial service's signals, declared by its installer with optional subscribers.
#include <cstdint>

namespace Game::Services::Tutorial {

// The tutorials whose completion is stored; the rate-us placement compares the member name.
enum class TutorialStep : std::int32_t {
    Assistant = 0,
    Makeup = 1,
    Orders = 2,
    Accessory = 3,
    Camera = 4,
    CameraMainScreen = 5,
    Slots = 6,
    Tokens = 7,
    TokensOffer = 8,
};

// Fired once per step, the first time the step is marked completed.
struct TutorialStepCompleted {
    explicit TutorialStepCompleted(TutorialStep completedStep) : step(completedStep) {}
    TutorialStep step;
};

// Heard by the ads policy; the tutorials never fire it.
struct GameFlowTutorialCompleted {};

}  // namespace Game::Services::Tutorial
