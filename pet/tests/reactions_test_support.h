#pragma once
// A pet object carrying the generated face and body animators on a virtual loop, and reactions
// settings small enough to read in a test.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "../../tools/pet_content/tests/pet_render_support.h"
#include "async/task.h"
#include "engine/log.h"
#include "engine/objects/objects.h"
#include "engine/random.h"
#include "engine/testing/virtual_loop.h"
#include "pet/reactions/reactions_settings.h"

namespace ReactionsTest {

using namespace Game::Mooble::View::Reactions;
using Game::Customization::CustomizationType;
using T = AnimationTriggerName;

// Eyes: two apply triggers; Nose and Teeth: one; Hat: none. Good: two; Bad: none.
inline ReactionsSettings SmallSettings() {
    ReactionsSettings settings;
    settings.Reactions = {{CustomizationType::Eyes, {T::Happy, T::Laugh}, {T::Sad}},
                          {CustomizationType::Nose, {T::Surprise}, {T::No}},
                          {CustomizationType::Teeth, {T::Laugh}, {T::Sad2}},
                          {CustomizationType::Hat, {}, {}}};
    settings.ReactionAnimations = {{ReactionType::Good, {T::Happy, T::Love}}, {ReactionType::Bad, {}}};
    return settings;
}

class PetTest : public ::testing::Test {
  protected:
    PetTest() {
        Engine::Random::InitState(15);
        // The objects the controllers' curves address, by name.
        auto& root = Engine::GameObject::Create("Root", pet->Transform())->Transform();
        auto& spine =
            Engine::GameObject::Create("Spine", Engine::GameObject::Create("Body", root)->Transform())
                ->Transform();
        for (const char* child : {"Top", "EyeLeft", "EyeRight"}) Engine::GameObject::Create(child, spine);
        for (const char* child : {"BodyMesh", "Mouth", "EyeLine", "Cheeks"})
            Engine::GameObject::Create(child, pet->Transform());
        const auto animators = PetRenderTest::AddAnimators(*pet);
        face = animators.face;
        body = animators.body;
        loop.RunFrame();
    }

    // A fault in a loop the view started is logged, not thrown.
    void TearDown() override {
        EXPECT_EQ(log.Messages(Engine::LogType::Error), std::vector<std::string>{});
        EXPECT_EQ(log.Messages(Engine::LogType::Exception), std::vector<std::string>{});
    }

    // Runs frames for `seconds`; the times at which the face had a blink waiting at a frame's end
    // (the animator takes it at the next update).
    std::vector<double> RunRecordingBlinks(double seconds) {
        std::vector<double> blinks;
        const int blink = TriggerHash(T::Blink);
        const double end = loop.Clock().Now() + seconds;
        while (loop.Clock().Now() < end) {
            loop.RunFrame();
            if (face->IsTriggerSet(blink)) blinks.push_back(loop.Clock().Now());
            EXPECT_FALSE(body->IsTriggerSet(blink)) << "the body does not blink";
        }
        return blinks;
    }

    static bool In(const Engine::Animator& animator, std::string_view state, int layer = 0) {
        return animator.GetCurrentAnimatorStateInfo(layer).IsName(state);
    }
    static bool Done(const Async::Task<>& task) { return task.Status() == Async::TaskStatus::Succeeded; }

    // The tree has no renderers, so the controllers' shape curves are warned about and ignored.
    Engine::LogCapture log;
    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry scenes{&loop.Loop()};
    Engine::Ref<Engine::GameObject> pet = Engine::GameObject::Create("Pet");
    Engine::Ref<Engine::Animator> face, body;
};

}  // namespace ReactionsTest
