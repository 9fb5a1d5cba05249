/*
 * Draws an on-screen debug panel that fires animator triggers by name. FillTriggers collects the
 * names from the first animator, OnGUI draws a button for each and sets the trigger on the live
 * animators, and ClipWait keeps the panel locked meanwhile. The locked and loop flags together
 * choose what an open panel shows: nothing during a one-shot clip, Hide and Stop during a loop,
 * the full list otherwise.
 */
#include "pet/debug/animation_tester.h"

#include <algorithm>

#include "async/waits.h"
#include "debug_gui/gui.h"
#include "engine/ui/screen.h"

namespace Game::Mooble::Debug {

void AnimationTester::FillTriggers() {
    triggers.clear();
    // Only the first animator is asked, so a trigger that exists just on another one gets no
    // button.
    if (animators.empty() || !animators.front().IsAlive()) return;
    for (const auto& parameter : animators.front()->Parameters())
        if (parameter.type == Engine::AnimatorControllerParameterType::Trigger)
            triggers.push_back(parameter.name);
    std::sort(triggers.begin(), triggers.end());
}

void AnimationTester::SetLoopOnAnimators(bool value) {
    for (const auto& animator : animators)
        if (animator.IsAlive()) animator->SetBool(LoopParameter, value);
}

void AnimationTester::OnGUI() {
    if (!showInBuild) return;
    using DebugGui::Gui::Button;
    const auto screenWidth = static_cast<float>(Engine::Screen::Width());
    const auto screenHeight = static_cast<float>(Engine::Screen::Height());
    // Sizes are scaled against a width of 375: on a 750-wide screen s is 2 and the font size 18
    // becomes 36.
    const float s = screenWidth / 375;
    const float w = width * s, h = height * s, o = offset * s, t = 5 * o;
    const DebugGui::Gui::Style font{.fontSize = static_cast<int>(18 * s)};

    if (!active) {
        if (Button({screenWidth / 2 - w / 2, t, w, h}, "", {.invisible = true})) active = true;
        return;
    }
    // A one-shot animation is playing.
    if (locked && !loop) return;
    float x = screenWidth - o - w;
    if (Button({x, t, w, h}, "<< Hide", font)) active = false;
    float y = t + h + o;
    if (locked && loop) {
        if (Button({x, y, w, h}, "Stop", font)) {
            SetLoopOnAnimators(false);
            // Cleared before the wait starts; otherwise ClipWait would return early and leave the
            // panel locked.
            loop = false;
            StartClipWait();
        }
        return;
    }
    loop = DebugGui::Gui::Toggle({x, y, w, h}, loop, "Loop Anim", font);
    SetLoopOnAnimators(loop);
    for (const auto& trigger : triggers) {
        // When the next button's bottom edge would reach the bottom of the screen, the layout
        // moves one column left and restarts at the top.
        if (y + h + o + h >= screenHeight) {
            x = x - w - o;
            y = t;
        } else {
            y = y + h + o;
        }
        if (Button({x, y, w, h}, trigger, font)) {
            for (const auto& animator : animators)
                if (animator.IsAlive()) animator->SetTrigger(trigger);
            StartClipWait();
        }
    }
}

void AnimationTester::StartClipWait() {
    ClipWait(Engine::Ref<AnimationTester>(this), DestroyCancellationToken()).Forget();
}

Async::Task<> AnimationTester::ClipWait(Engine::Ref<AnimationTester> tester, Async::CancellationToken token) {
    tester->locked = true;
    // In loop mode the lock stays on until Stop starts another wait with loop cleared.
    if (tester->loop) co_return;
    // The trigger takes effect at the animator's next update, so the state's length is read a
    // frame later.
    co_await Async::NextFrame(Async::PlayerLoopTiming::Update, token);
    float length = 0;
    if (!tester->animators.empty() && tester->animators.front().IsAlive())
        length = tester->animators.front()->GetCurrentAnimatorStateInfo(0).Length();
    co_await Async::DelaySeconds(length, false, Async::PlayerLoopTiming::Update, token);
    tester->locked = false;
}

}  // namespace Game::Mooble::Debug
