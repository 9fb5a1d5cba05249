#pragma once
// The names of the main scene's first screens, as "MainScreenParamId" carries them.
namespace UI {

struct MainScreens {
    static constexpr char MainScreenParamId[] = "MainScreenParamId";
    static constexpr char Main[] = "MainScreen";
    static constexpr char Assistant[] = "MainAssistantScreen";
};

}  // namespace UI
