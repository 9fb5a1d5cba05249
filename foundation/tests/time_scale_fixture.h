#pragma once
// A project context and a scene context below it, each with its own time scale, on a loop whose
// frames are one physics step long, with scene objects injected from the scene's container.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "di/context.h"
#include "engine/objects/objects.h"
#include "engine/physics/physics.h"
#include "engine/testing/virtual_loop.h"
#include "foundation/utils/time_scale/time_scalable_particle_system.h"
#include "foundation/utils/time_scale/time_scalable_rigidbody.h"
#include "foundation/utils/time_scale/time_scale_installer.h"

namespace TimeScaleTest {

using Utils::TimeScale::TimeScaleInstaller;
using Utils::TimeScale::TimeScaleManager;

class Fixture : public ::testing::Test {
  protected:
    static constexpr double kStep = 0.02;  // one physics step a frame

    Fixture() { Frame(); }  // the first frame has no delta
    ~Fixture() override {
        scene.reset();
        project.Dispose();
    }

    void Frame() { loop.RunFrame(kStep); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    void Compose(float projectScale, float sceneScale) {
        projectInstaller = std::make_shared<TimeScaleInstaller>(projectScale);
        project.AddInstaller(projectInstaller).Compose();
        sceneInstaller = std::make_shared<TimeScaleInstaller>(sceneScale);
        scene = std::make_unique<Di::Context>("Scene", project.ContainerPtr());
        scene->AddInstaller(sceneInstaller).Compose();
    }
    TimeScaleManager& ProjectManager() { return *project.Container().Resolve<TimeScaleManager>(); }
    TimeScaleManager& SceneManager() { return *scene->Container().Resolve<TimeScaleManager>(); }

    // Instantiates `build` with its time-scalable components injected from `container`.
    Engine::Ref<Engine::GameObject> Spawn(const std::function<Engine::Ref<Engine::GameObject>()>& build,
                                          Di::Container* container) {
        Engine::ComponentHook inject = [container](Engine::Component& c) {
            if (!container) return;
            if (auto* p = dynamic_cast<Utils::TimeScale::Components::TimeScalableParticleSystem*>(&c))
                container->InjectInto(*p);
            if (auto* r = dynamic_cast<Utils::TimeScale::Components::TimeScalableRigidbody*>(&c))
                container->InjectInto(*r);
        };
        return Engine::Instantiate(Engine::Template("test", build), nullptr, inject);
    }

    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry registry{&loop.Loop()};
    Engine::PhysicsSystem physics{&loop.Loop()};
    std::shared_ptr<TimeScaleInstaller> projectInstaller, sceneInstaller;
    Di::Context project{"Project"};
    std::unique_ptr<Di::Context> scene;
};

}  // namespace TimeScaleTest
