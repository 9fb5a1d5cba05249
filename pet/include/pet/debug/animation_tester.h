#pragma once
// A tester's menu over the frame that fires the pet's animation triggers on its animators. It
// draws nothing unless showInBuild is set. Closed, it is a hidden button at the top centre; open,
// a column of trigger buttons from the top-right corner (moving left when a column is full), a
// "Loop Anim" toggle that keeps the animators' "Loop" on, and "<< Hide". While a one-shot
// animation plays the menu hides; while a looping one plays it shows only "Stop".
#include <string>
#include <vector>

#include "async/task.h"
#include "debug_gui/gui_behaviour.h"
#include "engine/animation/animator.h"
#include "engine/objects/ref.h"

namespace Game::Mooble::Debug {

class AnimationTester final : public DebugGui::GuiBehaviour {
  public:
    static constexpr char LoopParameter[] = "Loop";

    // Reference pixels of a 375-pixel-wide screen.
    std::vector<Engine::Ref<Engine::Animator>> animators;
    std::vector<std::string> triggers;
    float width = 120;
    float height = 30;
    float offset = 10;
    bool showInBuild = false;

    bool Active() const noexcept { return active; }
    bool Locked() const noexcept { return locked; }
    bool Looping() const noexcept { return loop; }

    // The first animator's trigger parameters, sorted by name, in place of the list.
    void FillTriggers();

    void OnGUI() override;

  private:
    void SetLoopOnAnimators(bool value);
    void StartClipWait();
    static Async::Task<> ClipWait(Engine::Ref<AnimationTester> tester, Async::CancellationToken token);

    bool active = false;
    bool locked = false;
    bool loop = false;
};

}  // namespace Game::Mooble::Debug
