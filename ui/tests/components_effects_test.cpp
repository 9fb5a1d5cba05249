// The blurred backdrop, the spinner, the blinking button's loops and the particle camera's
// installer.
#include <gmock/gmock.h>

#include <cmath>
#include <string>

#include "components_test_world.h"
#include "di/container.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/material.h"
#include "engine/rendering/shader.h"
#include "ui/components/blink_button.h"
#include "ui/components/blurred_background.h"
#include "ui/components/particles_camera_installer.h"
#include "ui/components/spin_animation_ui.h"

namespace ComponentsTest {
namespace {

using Engine::Color;
using UI::Components::BlinkButton;
using UI::Components::BlurredBackground;
using UI::Components::ParticleCamera;
using UI::Components::ParticlesCameraInstaller;
using UI::Components::SpinAnimationUI;

// Differs from white in every channel, alpha included, so a tint that stops short in one of them
// is noticed.
const Color kTint(0.1f, 0.2f, 0.3f, 0.8f);
constexpr float kBlur = 6;
const Color kWhite(1, 1, 1, 1);

class Backdrops : public World {
  protected:
    // The material is on the image before the component is added, because the backdrop takes its
    // values from there. The template is kept to check later that it was not changed.
    Engine::Ref<BlurredBackground> Make(bool initiallyShown) {
        auto material = std::make_shared<Engine::Material>(Engine::Shader::Create("UI/Blur"));
        material->SetColor("_Color", kTint);
        material->SetFloat("_Size", kBlur);
        templateMaterial = material;
        auto image = MakeImage("Backdrop", canvas, {0, 0, 1000, 1000});
        image->SetMaterial(material);
        return image->GameObject().AddComponent<BlurredBackground>(initiallyShown);
    }
    // The template is written by property name and read back here through the component's own
    // property, so the two must mean the same thing.
    static Color Tint(const Engine::Ref<BlurredBackground>& backdrop) {
        return backdrop->Material()->GetColor(BlurredBackground::ColorProp);
    }
    static float Blur(const Engine::Ref<BlurredBackground>& backdrop) {
        return backdrop->Material()->GetFloat(BlurredBackground::SizeProp);
    }
    std::shared_ptr<Engine::Material> templateMaterial;
};

struct BackdropCase {
    const char* name;
    bool initiallyShown;
    bool show;
    float duration;
    // Shown means the tint and blur of the template; hidden means white with a blur of 0.
    Color startTint, endTint;
    float startBlur, endBlur;
};

class BackdropValues : public Backdrops, public ::testing::WithParamInterface<BackdropCase> {};

TEST_P(BackdropValues, TweensItsOwnMaterialBetweenTheTemplateValuesAndWhite) {
    const BackdropCase& c = GetParam();
    auto backdrop = Make(c.initiallyShown);
    EXPECT_NE(backdrop->Material(), templateMaterial) << "each backdrop tweens its own copy";
    EXPECT_EQ(backdrop->GetComponent<Engine::UI::Image>()->Material(), backdrop->Material());
    // The start values must be in place before Show or Hide is called.
    EXPECT_EQ(Tint(backdrop), c.startTint);
    EXPECT_FLOAT_EQ(Blur(backdrop), c.startBlur);

    auto done = c.show ? backdrop->Show(c.duration) : backdrop->Hide(c.duration);
    // A duration of 0 skips the frames altogether, so the task and the end values must be ready
    // when the call returns. Otherwise the tween is looked at halfway, where it must be neither
    // complete nor at its end tint.
    if (c.duration > 0) {
        loop.RunFor(c.duration / 2);
        EXPECT_FALSE(done.IsCompleted());
        EXPECT_NE(Tint(backdrop), c.endTint);
        loop.RunFor(c.duration / 2);
    }
    EXPECT_TRUE(done.IsCompleted());
    EXPECT_EQ(Tint(backdrop), c.endTint);
    EXPECT_FLOAT_EQ(Blur(backdrop), c.endBlur);
    EXPECT_EQ(templateMaterial->GetColor("_Color"), kTint) << "the template material is left alone";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackdropValues,
    ::testing::Values(BackdropCase{"HiddenAtFirstShows", false, true, 0.5f, kWhite, kTint, 0, kBlur},
                      BackdropCase{"ShownAtFirstHides", true, false, 0.3f, kTint, kWhite, kBlur, 0},
                      BackdropCase{"ZeroDurationAtOnce", true, false, 0, kTint, kWhite, kBlur, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Backdrops, ALaterHideTakesOverFromARunningShow) {
    auto backdrop = Make(false);
    auto shown = backdrop->Show(0.5f);
    loop.RunFor(0.25);
    auto hidden = backdrop->Hide(0.5f);
    // The interrupted show completes its task, so code awaiting it goes on. The hide then gets its
    // full 0.5 s from here.
    EXPECT_TRUE(shown.IsCompleted());
    loop.RunFor(0.5);
    EXPECT_TRUE(hidden.IsCompleted());
    EXPECT_EQ(Tint(backdrop), kWhite);
    EXPECT_FLOAT_EQ(Blur(backdrop), 0);
}

TEST_F(World, ABackdropWithoutAMaterialSaysSo) {
    auto image = MakeImage("Plain", canvas, {0, 0, 10, 10});
    // Adding the component without a material is allowed; the error comes with the first Show.
    auto backdrop = image->GameObject().AddComponent<BlurredBackground>();
    EXPECT_THROW(backdrop->Show(0.5f), System::InvalidOperationException);
}

struct SpinCase {
    float speed;
    int frames;
    float expectedZ;  // degrees, in 0..360
};

class Spinner : public World, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(Spinner, TurnsAboutItsOwnZAtItsSpeed) {
    const SpinCase& c = GetParam();
    auto image = MakeImage("Spinner", canvas, {0, 0, 50, 50});
    image->Transform().SetLocalEulerAngles({30, 0, 0});  // tilted: the turn stays about its own z
    auto spinner = image->GameObject().AddComponent<SpinAnimationUI>(image);
    spinner->speed = c.speed;
    // Speed is in degrees per second: -360 for 15 frames of 1/60 s turns by -90 degrees.
    loop.RunFrames(c.frames, 1.0 / 60);
    Engine::Vector3 euler = image->Transform().LocalEulerAngles();
    EXPECT_NEAR(euler.x, 30, 1e-3);
    // Adding 360 before the remainder brings a negative angle into range, so -90 is compared as
    // 270.
    EXPECT_NEAR(std::fmod(euler.z + 360, 360), c.expectedZ, 1e-2);
}

// 60 frames at -360 make a full turn back to 0, 30 frames at 90 give 45, and a speed of 0 leaves
// the angle alone.
INSTANTIATE_TEST_SUITE_P(Speeds, Spinner,
                         ::testing::Values(SpinCase{-360, 15, 270}, SpinCase{-360, 60, 0},
                                           SpinCase{90, 30, 45}, SpinCase{0, 30, 0}));

TEST_F(World, ABlinkButtonSweepsAndNudgesInLoopsFromItsStart) {
    auto raw = MakeRect("Shine", canvas, {0, 0, 100, 100})->GameObject().AddComponent<Engine::UI::RawImage>();
    // The sweep changes x alone; the different y and the size are there to show that they are
    // kept.
    raw->SetUvRect({0.3f, 0.2f, 0.5f, 0.5f});
    auto moved = MakeRect("Moved", canvas, {0, 0, 100, 100});
    moved->SetAnchoredPosition({10, 10});
    BlinkButton::Settings settings;
    settings.blink = raw;
    settings.direction = -1;
    settings.moveRect = moved;
    // The same rect serves for moving and scaling, so a pulse that ran unasked would show in its
    // scale at the end.
    settings.scaleRect = moved;
    // Added to the starting y of 10, this gives the 30 expected after the first sweep.
    settings.moveOffset = {0, 20};
    moved->GameObject().AddComponent<BlinkButton>(settings);

    loop.RunFor(0.6);
    EXPECT_NEAR(raw->UvRect().x, -1, 1e-4) << "swept to the end times the direction";
    EXPECT_EQ(raw->UvRect().y, 0.2f);
    EXPECT_EQ(raw->UvRect().width, 0.5f);
    EXPECT_NEAR(moved->AnchoredPosition().y, 30, 1e-3);
    loop.RunFor(0.8);  // the pause
    EXPECT_NEAR(raw->UvRect().x, -1, 1e-4);
    // 1.6 s in all: the second sweep is under way from x 0.3, and the nudge has started again from
    // y 10, which is why y is below 20.
    loop.RunFor(0.2);
    EXPECT_GT(raw->UvRect().x, -0.6f) << "the next sweep starts from the start";
    EXPECT_LT(moved->AnchoredPosition().y, 20);
    EXPECT_EQ(moved->LocalScale(), Engine::Vector3(1, 1, 1)) << "no pulse unless asked";
}

TEST_F(World, TheParticleCameraInstallerPublishesItsCamera) {
    auto object = Engine::GameObject::Create("ParticlesCamera");
    auto camera = object->AddComponent<Engine::Camera>();
    // Added to the object that holds the camera, which is how it comes to return that camera
    // below.
    auto particleCamera = object->AddComponent<ParticleCamera>();
    auto installer = object->AddComponent<ParticlesCameraInstaller>(particleCamera);
    auto scene = Di::Container::Create();
    scene->Install(*installer);
    auto bound = scene->Resolve<ParticleCamera>();
    // Compares identity: the container must hand out the component from the scene, not create
    // another.
    EXPECT_EQ(Engine::Ref<ParticleCamera>(bound), particleCamera);
    EXPECT_EQ(bound->Camera(), camera);
}

}  // namespace
}  // namespace ComponentsTest
