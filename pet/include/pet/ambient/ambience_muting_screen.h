#pragma once
// A marker for screens the room's ambience falls silent under: the face-capture and video screens
// on the root stack, the chat screen in the pet's scene. A screen opts in by deriving from it
// beside its screen base:
//
//     class FaceCaptureScreen final : public StackScreen, public AmbienceMutingScreen {};
namespace Game::Sounds::Ambient {

class AmbienceMutingScreen {
  public:
    virtual ~AmbienceMutingScreen() = default;
};

}  // namespace Game::Sounds::Ambient
