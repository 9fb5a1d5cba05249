// The pet scene's camera moving between its key points on a virtual loop.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "di/container.h"
#include "di/context.h"
#include "engine/log.h"
#include "engine/objects/objects.h"
#include "engine/rendering/camera.h"
#include "engine/testing/virtual_loop.h"
#include "pet/camera/camera_by_keypoints_adjuster.h"
#include "pet/camera/main_scene_camera_by_keypoints_adjuster_installer.h"
#include "pet/camera/main_scene_camera_keypoint.h"

namespace {

using namespace Game::CameraKeypoints;
using Type = MainSceneCameraKeypointType;
using Adjuster = CameraByKeypointsAdjuster<Type, MainSceneCameraKeypoint>;

constexpr float kNear = 1e-3f;

// Sets up a camera and three key points. The camera starts with a field of view of 50, which none
// of the points use, so finding 50 later means that it has not been moved.
class CameraKeypoints : public ::testing::Test {
  protected:
    CameraKeypoints() {
        loop.RunFrame();
        auto cameraObject = Engine::GameObject::Create("Camera");
        cameraObject->Transform().SetPosition({0, 5, -20});
        camera = cameraObject->AddComponent<Engine::Camera>();
        camera->SetFieldOfView(50);
        // Default and Face leave out the time and the easing and so take the key point's own
        // defaults. Mouth gives 2 s and a linear move, which makes its timing easy to tell apart.
        keypoints = {Point(Type::Default, {0, 1, -10}, 0, 60), Point(Type::Face, {0, 2, -4}, 10, 40),
                     Point(Type::Mouth, {0, 1.5f, -3}, 20, 30, 2.0f, Tween::Ease::Linear)};
    }

    Engine::Ref<MainSceneCameraKeypoint> Point(Type id, Engine::Vector3 position, float yaw, float fov,
                                               std::optional<float> duration = {},
                                               std::optional<Tween::Ease> ease = {}) {
        auto object = Engine::GameObject::Create(std::string(ToString(id)));
        object->Transform().SetPositionAndRotation(position, Engine::Quaternion::Euler({0, yaw, 0}));
        // The easing is read whenever a duration is given, so the two must be passed together or
        // both left out.
        return duration ? object->AddComponent<MainSceneCameraKeypoint>(id, fov, *duration, *ease)
                        : object->AddComponent<MainSceneCameraKeypoint>(id, fov);
    }
    // Each call builds a new adjuster over a copy of the current list, so a test can change the
    // key points first. Initialize is not called here.
    std::unique_ptr<Adjuster> Make() {
        return std::make_unique<Adjuster>(
            camera.Lock(), std::make_shared<std::vector<Engine::Ref<MainSceneCameraKeypoint>>>(keypoints),
            std::make_shared<Type>(Type::Default));
    }
    Engine::Vector3 CameraAt() const { return camera->GameObject().Transform().Position(); }
    // Compares the position, rotation and field of view with the key point's, within small
    // tolerances because the values come out of a tween.
    void ExpectAt(const Engine::Ref<MainSceneCameraKeypoint>& point) const {
        const auto& target = point->GameObject().Transform();
        EXPECT_NEAR((CameraAt() - target.Position()).Magnitude(), 0.0f, kNear) << ToString(point->Id());
        EXPECT_NEAR(Engine::Quaternion::Angle(camera->GameObject().Transform().Rotation(), target.Rotation()),
                    0.0f, 0.05f);
        EXPECT_NEAR(camera->FieldOfView(), point->Fov(), kNear);
    }

    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry scenes{&loop.Loop()};
    Engine::Ref<Engine::Camera> camera;
    std::vector<Engine::Ref<MainSceneCameraKeypoint>> keypoints;
};

TEST_F(CameraKeypoints, InitializePlacesTheCameraOnTheDefaultAtOnce) {
    auto adjuster = Make();
    EXPECT_NEAR(camera->FieldOfView(), 50.0f, kNear) << "building it leaves the camera alone";
    // No frame is run between this call and the check, so the camera must jump to its place and
    // not glide there.
    adjuster->Initialize();
    ExpectAt(keypoints[0]);
}

TEST_F(CameraKeypoints, APopOnAnEmptyStackDoesNothing) {
    auto adjuster = Make();
    // An empty stack is not taken as a wish to return to Default: there is no tween, and the field
    // of view is still 50 well after a 1 s move would have ended.
    EXPECT_EQ(adjuster->PopKeypoint(), nullptr);
    loop.RunFor(1.5);
    EXPECT_NEAR(camera->FieldOfView(), 50.0f, kNear);
}

TEST_F(CameraKeypoints, PopsReturnToTheFramingBelowOrTheDefault) {
    auto adjuster = Make();
    adjuster->PushKeypoint(Type::Face);
    adjuster->PushKeypoint(Type::Mouth);
    // The stack held Face and then Mouth, so this pop heads back to Face. The move takes the 1 s
    // of the point it goes to, not the 2 s of the one it leaves, and 1.1 s is enough.
    auto back = adjuster->PopKeypoint();
    ASSERT_NE(back, nullptr);
    loop.RunFor(1.1);
    EXPECT_FALSE(back->IsActive()) << "the move has ended";
    ExpectAt(keypoints[1]);

    // The last entry goes, and with nothing below it the camera returns to Default, which itself
    // is never counted on the stack.
    adjuster->PopKeypoint();
    loop.RunFor(1.1);
    ExpectAt(keypoints[0]);
    EXPECT_EQ(adjuster->StackSize(), 0u);
}

TEST_F(CameraKeypoints, APushDuringAMoveTurnsFromWhereTheCameraIs) {
    auto adjuster = Make();
    adjuster->PushKeypoint(Type::Face);
    loop.RunFor(0.5);
    const auto midway = CameraAt();
    adjuster->PushKeypoint(Type::Mouth);
    // One frame into the new move the camera may have gone only a little way. A tween starting
    // from the old starting point or from Face would show as a jump larger than 0.1.
    loop.RunFrame();
    EXPECT_LT((CameraAt() - midway).Magnitude(), 0.1f) << "no jump back to the start or on to Face";
    // About half of Mouth's 2 s has passed, so the camera must still be on its way. The 1.1 s that
    // follow bring the total just above 2 s.
    loop.RunFor(1.0);
    const auto& mouth = keypoints[2]->GameObject().Transform().Position();
    EXPECT_GT((CameraAt() - mouth).Magnitude(), 0.05f) << "the Mouth framing takes its own 2 s";
    loop.RunFor(1.1);
    ExpectAt(keypoints[2]);
}

TEST_F(CameraKeypoints, AKeypointAtItsDefaultsMovesInOneSecondWithAnOvershoot) {
    EXPECT_FLOAT_EQ(keypoints[1]->Duration(), 1.0f);
    EXPECT_EQ(keypoints[1]->Ease(), Tween::Ease::OutBack);
    auto adjuster = Make();
    adjuster->PushKeypoint(Type::Face);
    float lowest = camera->FieldOfView();
    // The field of view goes from 50 down to 40 over these 60 frames, about one second. A lowest
    // value under 39.9 can therefore only come from passing the end.
    for (int frame = 0; frame < 60; ++frame) {
        loop.RunFrame();
        lowest = std::min(lowest, camera->FieldOfView());
    }
    loop.RunFrames(2);
    EXPECT_LT(lowest, 40.0f - 0.1f) << "OutBack passes the end and comes back";
    ExpectAt(keypoints[1]);
}

TEST_F(CameraKeypoints, AFramingWithoutAKeypointIsReportedAndStillStacked) {
    auto adjuster = Make();
    Engine::LogCapture log;
    // No point was made for EyeLeft, so there is no move to return and an error names the missing
    // one. The entry stays on the stack all the same, so the caller's later pop still has its
    // partner.
    EXPECT_EQ(adjuster->PushKeypoint(Type::EyeLeft), nullptr);
    EXPECT_EQ(log.Messages(Engine::LogType::Error),
              std::vector<std::string>{"Keypoint \"EyeLeft\" not presented in CameraAdjuster setup."});
    EXPECT_EQ(adjuster->StackSize(), 1u);
    adjuster->PopKeypoint();
    loop.RunFor(1.1);
    ExpectAt(keypoints[0]);
}

TEST_F(CameraKeypoints, TwoKeypointsWithOneIdCannotBeSetUp) {
    keypoints.push_back(Point(Type::Face, {1, 1, 1}, 0, 45));
    // The clash is found while the adjuster is being built, before a push could have to choose
    // between two points for Face.
    EXPECT_THROW(Make(), System::ArgumentException);
}

TEST_F(CameraKeypoints, TheInstallerBindsAnAdjusterThatWaitsForTheFirstPush) {
    auto holder = Engine::GameObject::Create("Installers");
    auto installer =
        holder->AddComponent<MainSceneCameraByKeypointsAdjusterInstaller>(Type::Default, keypoints, camera);
    Di::Context scene{"Main"};
    scene.AddInstaller(installer.Lock());
    scene.Compose();
    ASSERT_NE(scene.Container().Resolve<ICameraByKeypointsAdjuster<Type>>(), nullptr);
    // Composing the scene does not place the camera: the field of view is still 50 after half a
    // second, unlike the direct call to Initialize in the first test.
    loop.RunFor(0.5);
    EXPECT_NEAR(camera->FieldOfView(), 50.0f, kNear) << "the camera keeps its place until a push";

    // Push takes its target from this field, so it is set beforehand. The later pop empties the
    // stack and brings the camera to Default, which it had not visited before.
    installer->keypointType = Type::Face;
    installer->Push();
    loop.RunFor(1.1);
    ExpectAt(keypoints[1]);
    installer->Pop();
    loop.RunFor(1.1);
    ExpectAt(keypoints[0]);
    scene.Dispose();
}

}  // namespace
