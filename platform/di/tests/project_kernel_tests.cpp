/*
 * Drives a project kernel through start, restart and stop on a virtual loop. The fixture owns the
 * journal and the stored string, and its callback binds the same two objects into each project the
 * kernel composes. A new Service therefore appends to the old journal but reads the string as it
 * is at that moment, which is how the tests tell one composition from the next.
 */
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "di/di.h"
#include "di/project_kernel.h"
#include "engine/exceptions.h"
#include "engine/objects/objects.h"
#include "engine/scenes/scene_catalog.h"
#include "engine/scenes/scene_manager.h"
#include "engine/testing/virtual_loop.h"

namespace {

using ::testing::ElementsAre;
using Journal = std::vector<std::string>;

// A project service that reads stored state when it is made and asks for a restart from a flow.
class Service : public Di::IInitializable, public System::IDisposable {
  public:
    using Inject = Di::Args<Journal, Di::ProjectKernel, std::string>;
    // Copies the text, not the pointer, so a later change to the stored string is seen only by a
    // Service built after it.
    Service(std::shared_ptr<Journal> journal, std::shared_ptr<Di::ProjectKernel> kernel,
            std::shared_ptr<std::string> stored)
        : _journal(std::move(journal)), _kernel(std::move(kernel)), _seen(*stored) {}
    void Initialize() override { _journal->push_back("initialize, stored " + _seen); }
    void Dispose() override { _journal->push_back("dispose"); }

    // The entry written after Restart returns shows that the call only records a request: "flow
    // unwinds" has to come before "dispose".
    void RestartFromAFlow() {
        _kernel->Restart();
        _journal->push_back("flow unwinds");
    }

  private:
    std::shared_ptr<Journal> _journal;
    std::shared_ptr<Di::ProjectKernel> _kernel;
    std::string _seen;
};

class ProjectKernelTest : public ::testing::Test {
  protected:
    ProjectKernelTest() {
        loop.RunFrame();
        catalog.Add("Boot", [this](Engine::Scene&) { journal->push_back("boot scene"); });
    }

    // Looks the service up afresh on each call, so after a restart it gives the new one. It needs
    // a composed project, as Project() is null after Stop.
    std::shared_ptr<Service> CurrentService() { return kernel->Project()->Container().Resolve<Service>(); }

    // The order of these members matters: the registry takes the loop's address, so the loop must
    // come first. The kernel comes last and is destroyed before the things it works with.
    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry registry{&loop.Loop()};
    Engine::SceneCatalog catalog;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::shared_ptr<std::string> stored = std::make_shared<std::string>("a");
    std::shared_ptr<Di::ProjectKernel> kernel = Di::ProjectKernel::Create(
        [this](Di::Context& project) {
            project.AddBindings([this](Di::Container& c) {
                c.BindInstance(journal);
                c.BindInstance(stored);
                c.BindInterfacesAndSelfTo<Service>().AsSingle();
            });
        },
        "Boot");
};

// Two requests in one frame make one restart: the journal has "flow unwinds" twice but "dispose"
// once, and the generation goes from 1 to 2, not 3.
TEST_F(ProjectKernelTest, ARestartRunsAtTheNextFrameAndComposesNewServicesThatReadTheStoredStateAgain) {
    kernel->Start();
    loop.RunFrames(2);
    auto first = CurrentService();
    EXPECT_EQ(kernel->Project()->Container().Resolve<Di::ProjectKernel>(), kernel);

    *stored = "b";
    first->RestartFromAFlow();
    first->RestartFromAFlow();
    EXPECT_TRUE(kernel->IsRestartPending());
    EXPECT_EQ(CurrentService(), first) << "nothing changes before the next frame";
    // Lets go of the old service so that the test does not keep it alive across the restart.
    first.reset();
    loop.RunFrames(2);

    EXPECT_FALSE(kernel->IsRestartPending());
    EXPECT_EQ(kernel->Generation(), 2);
    EXPECT_THAT(*journal, ElementsAre("initialize, stored a", "boot scene", "flow unwinds", "flow unwinds",
                                      "dispose", "initialize, stored b", "boot scene"));
}

// Restart throws before Start, and so does a second Start.
TEST_F(ProjectKernelTest, RestartNeedsAComposedProjectAndStopDropsAPendingOne) {
    EXPECT_THROW(kernel->Restart(), System::InvalidOperationException);
    kernel->Start();
    EXPECT_THROW(kernel->Start(), System::InvalidOperationException);
    kernel->Restart();
    kernel->Stop();
    // Gives a request that survived Stop the frames in which it would run. The generation staying
    // at 1 shows that none did.
    loop.RunFrames(2);
    EXPECT_EQ(kernel->Project(), nullptr);
    EXPECT_EQ(kernel->Generation(), 1);
}

}  // namespace
