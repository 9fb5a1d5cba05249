#pragma once
// The tutorial progress as the game start-up sees it.
namespace Game::Services::Tutorial {

class ITutorialService {
  public:
    virtual ~ITutorialService() = default;

    // Loads the saved tutorial flags and reads the remote "skipTutorial".
    virtual void Bootstrap() = 0;
};

}  // namespace Game::Services::Tutorial
