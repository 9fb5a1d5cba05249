// The pet's rooms: one shown at a time, starting with the default one.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "di/context.h"
#include "engine/objects/objects.h"
#include "engine/testing/virtual_loop.h"
#include "engine/ui/event_system.h"
#include "pet/environment/environment_switcher.h"
#include "pet/environment/environment_switcher_installer.h"
#include "pet/environment/event_system_installer.h"

namespace {

using namespace Game::Environment;
using Env = Game::Environment::Environment;

// Entries keep the order Room, MakeupRoom, DressRoom, FinalRoom, at indexes 0 to 3. The expected
// lists of active rooms and the stack values both rely on it.
class Rooms : public ::testing::Test {
  protected:
    Rooms() {
        for (auto id : {Env::Room, Env::MakeupRoom, Env::DressRoom, Env::FinalRoom})
            entries.push_back(
                {id, Engine::GameObject::Create("Room " + std::to_string(static_cast<int>(id)))});
    }
    // The switcher gets its own copy of the list, so a test must edit entries before calling this.
    // The copied entries still refer to the same game objects, which is why Active can observe the
    // switcher's effect.
    std::unique_ptr<EnvironmentSwitcher> Make(Env defaultRoom = Env::Room) {
        return std::make_unique<EnvironmentSwitcher>(std::make_shared<std::vector<EnvironmentEntry>>(entries),
                                                     std::make_shared<Env>(defaultRoom));
    }
    std::vector<bool> Active() const {
        std::vector<bool> active;
        for (const auto& entry : entries) active.push_back(entry.gameObject->ActiveSelf());
        return active;
    }

    Engine::Testing::VirtualLoop loop;
    // Takes the loop's address, so it must be declared after the loop and is destroyed before it.
    Engine::SceneRegistry scenes{&loop.Loop()};
    std::vector<EnvironmentEntry> entries;
};

TEST_F(Rooms, OneRoomAtATimeOnAStack) {
    auto switcher = Make();
    EXPECT_EQ(Active(), (std::vector<bool>{true, false, false, false}));
    // The stack holds positions in the entry list, not room ids: FinalRoom is pushed as 3.
    EXPECT_EQ(switcher->Stack(), (std::vector<std::size_t>{0}));
    switcher->ActivateEnvironment(Env::FinalRoom);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(switcher->Stack(), (std::vector<std::size_t>{0, 3}));

    switcher->DeactivateEnvironment();
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false, false}))
        << "the room before is not shown again";
    // Index 0 remains on the stack although its room is hidden, so the top of the stack does not
    // prove that a room is visible.
    EXPECT_EQ(switcher->Stack(), (std::vector<std::size_t>{0}));
}

TEST_F(Rooms, DeactivatingRightAwayHidesTheDefaultRoom) {
    auto switcher = Make();
    switcher->DeactivateEnvironment();
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(switcher->Stack().empty());
    // Deactivating with an empty stack is allowed and does nothing.
    switcher->DeactivateEnvironment();
    EXPECT_TRUE(switcher->Stack().empty());
}

TEST_F(Rooms, ARoomTheSceneLacksChangesNothing) {
    // Removes FinalRoom. The lookup has to fail before anything is hidden or pushed, or the
    // default room would be lost along with the exception.
    entries.pop_back();
    auto switcher = Make();
    EXPECT_THROW(switcher->ActivateEnvironment(Env::FinalRoom), System::ArgumentException);
    EXPECT_EQ(Active(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(switcher->Stack(), (std::vector<std::size_t>{0}));
}

TEST_F(Rooms, TheFirstEntryOfAnIdCounts) {
    // The duplicate lands at index 4, while the search stops at index 1.
    entries.push_back({Env::MakeupRoom, Engine::GameObject::Create("Second make-up room")});
    auto switcher = Make();
    switcher->ActivateEnvironment(Env::MakeupRoom);
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, false, false, false}));
}

TEST_F(Rooms, TheInstallersStartTheSceneInTheDefaultRoomAndBindTheEventSystem) {
    // Declared before the context, so it outlives the container that hands out its address.
    Engine::UI::EventSystem eventSystem(loop.Loop());
    auto holder = Engine::GameObject::Create("Installers");
    auto rooms = holder->AddComponent<EnvironmentSwitcherInstaller>(entries, Env::DressRoom);
    auto events = holder->AddComponent<EventSystemInstaller>(&eventSystem);
    Di::Context scene{"Main"};
    scene.AddInstaller(rooms.Lock()).AddInstaller(events.Lock());
    scene.Compose();
    // Checked before the first Resolve, so composing the scene must itself create the switcher and
    // show index 2.
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, true, false}));
    ASSERT_NE(scene.Container().Resolve<IEnvironmentSwitcher>(), nullptr);
    EXPECT_EQ(scene.Container().Resolve<Engine::UI::EventSystem>().get(), &eventSystem);
    scene.Dispose();
}

}  // namespace
