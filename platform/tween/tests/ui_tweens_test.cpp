/*
 * Runs fades and material property tweens on UI components and a material, checking values partway
 * and at the end. Finished tweens can no longer be found through their target, while a kill stops
 * running ones and leaves the last written value in place.
 */
#include <gtest/gtest.h>

#include "engine/objects/objects.h"
#include "engine/rendering/material.h"
#include "engine/rendering/shader.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "tween/tween.h"
#include "tween/ui_tweens.h"
#include "tween_fixture.h"

using Engine::Color;
using Tween::Ease;

namespace {

class UiTweens : public TweenTest {
  protected:
    Engine::SceneRegistry registry{&Loop().Loop()};
    Engine::Ref<Engine::GameObject> canvas = Engine::GameObject::Create("Canvas");
    Engine::Ref<Engine::GameObject> object = Engine::GameObject::CreateRect("Panel", canvas->Transform());
};

TEST_F(UiTweens, FadesMoveOnlyTheAlpha) {
    auto group = object->AddComponent<Engine::UI::CanvasGroup>();
    auto image = object->AddComponent<Engine::UI::Image>();
    image->SetColor(Color(0.2f, 0.4f, 0.6f, 1));
    // The group and the image sit on one object but are separate targets, each with its own tween.
    Tween::DOFade(group, 0, 1)->SetEase(Ease::Linear);
    Tween::DOFade(image, 0.5f, 1)->SetEase(Ease::Linear);
    Step(0.5);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
    // Halfway from 1 to 0.5; the colour channels are compared at the end, where they must be
    // unchanged.
    EXPECT_FLOAT_EQ(image->Color().a, 0.75f);
    Step(0.5);
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    EXPECT_EQ(image->Color(), Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_EQ(Tween::Kill(group), 0) << "finished tweens are gone";
}

TEST_F(UiTweens, MaterialPropertiesByIdAndKilledWithTheirMaterial) {
    const int tint = Engine::Shader::PropertyToID("_Color");
    const int size = Engine::Shader::PropertyToID("_Size");
    auto material = std::make_shared<Engine::Material>(Engine::Shader::Create("Tests/Tinted"));
    material->SetColor(tint, Color(1, 1, 1, 1));
    Tween::DOColor(material, Color(0, 0, 0, 1), tint, 1)->SetEase(Ease::Linear);
    // 8 is the end value and size the property id. Both are ints, so swapping them would still
    // compile.
    Tween::DOFloat(material, 8, size, 1)->SetEase(Ease::Linear);
    Step(0.25);
    EXPECT_EQ(material->GetColor(tint), Color(0.75f, 0.75f, 0.75f, 1));
    // A quarter of the way to 8 is 2, which means the property, not set before, starts from 0.
    EXPECT_FLOAT_EQ(material->GetFloat(size), 2);
    EXPECT_EQ(Tween::Kill(material), 2);
    Step(0.25);
    EXPECT_FLOAT_EQ(material->GetFloat(size), 2) << "a killed tween leaves the value where it was";
}

}  // namespace
