/*
 * Checks how Instantiate makes objects, either by running a Template's builder or by cloning a
 * live object. The template tests cover placement, the hook that is called for each new component
 * before anything wakes, and cleanup when a builder fails. The cloning tests cover which state is
 * copied and how handles inside the tree are moved over to the copy through RemapReferences.
 * Journal entries from recorders and root counts from the active scene show what a call left
 * behind.
 */
#include <gmock/gmock.h>

#include "math_test_support.h"
#include "objects_test_support.h"

using namespace Engine;
using namespace ObjectsTest;
using MathTest::Near;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Points at another recorder of the same tree, which a clone must re-point at its own copy.
class Link : public Cloneable<Link> {
  public:
    Ref<Recorder> target;
    // Inside a component, GameObject and Transform name its members; the types need Engine::.
    Ref<Engine::GameObject> outside;

    // Only target goes through the map, which leads from an original to its copy. The handle in
    // outside is copied as it stands, so a clone shares that object with its original.
    void RemapReferences(const CloneMap& map) override { target = map.Map(target); }
};

// Has no Clone of its own, so it inherits the wrong one.
class Uncopyable : public Link {};

// Not cloneable at all.
class Plain : public Behaviour {};

class InstantiateTest : public LoopTest {
  protected:
    // "Panel" (inactive, at (1, 2, 3)) with an active child "Button" that records.
    Template PanelTemplate() {
        return Template("UI/Panel", [this] {
            auto panel = GameObject::Create("Panel");
            panel->Transform().SetLocalPosition({1, 2, 3});
            panel->SetActive(false);
            auto button = GameObject::Create("Button", panel->Transform());
            Record(button, "button");
            return panel;
        });
    }

    // Made while the fixture is constructed and itself a root of the active scene, so tests
    // compare root counts with a figure taken at their start, not with zero.
    Ref<GameObject> parent = Make("parent");
};

}  // namespace

TEST_F(InstantiateTest, KeepsTheTemplatesActiveStateAndLocalPlacement) {
    parent->Transform().SetPosition({10, 0, 0});
    auto panel = Instantiate(PanelTemplate(), parent->Transform());
    EXPECT_EQ(panel->Name(), "Panel(Clone)");
    EXPECT_FALSE(panel->ActiveSelf());
    // The button's own switch is on, but the inactive panel above it holds back Awake until the
    // panel is switched on below.
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_TRUE(Near(panel->Transform().LocalPosition(), {1, 2, 3}));
    // The template's position is kept as a local one, so the parent's offset adds to it: 10 + 1,
    // 2, 3.
    EXPECT_TRUE(Near(panel->Transform().Position(), {11, 2, 3}));
    EXPECT_EQ(panel->Transform().Parent(), Ref<Transform>(parent->Transform()));

    panel->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("button.Awake", "button.OnEnable"));
}

TEST_F(InstantiateTest, TheHookSeesEveryComponentBeforeAnyAwake) {
    auto active = Template("Active", [this] {
        auto root = GameObject::Create("Root");
        Record(root, "root");
        auto off = GameObject::Create("Off", root->Transform());
        off->SetActive(false);
        Record(off, "off");
        return root;
    });
    auto root = Instantiate(active, parent->Transform(), [this](Component& c) {
        journal.push_back("inject " + c.TypeName() + " on " + c.Name());
    });
    // The hook also visits the inactive object, although its recorder does not wake. Only the
    // root's name gets the "(Clone)" suffix.
    EXPECT_THAT(Take(), ElementsAre("inject Transform on Root(Clone)", "inject Recorder on Root(Clone)",
                                    "inject Transform on Off", "inject Recorder on Off", "root.Awake",
                                    "root.OnEnable"));
}

TEST_F(InstantiateTest, NestedInstancesAreInjectedOnce) {
    int injections = 0;
    auto outer = Template("Outer", [&] {
        auto root = GameObject::Create("Outer");
        // Both hooks raise the same counter. If the outer call visited the nested panel's three
        // components again, the total would be 7.
        Instantiate(PanelTemplate(), root->Transform(), [&](Component&) { ++injections; });
        return root;
    });
    Instantiate(outer, nullptr, [&](Component&) { ++injections; });
    // Outer's transform, then the panel's two transforms and its recorder, each once.
    EXPECT_EQ(injections, 4);
}

TEST_F(InstantiateTest, WorldPlacementAndSceneRoots) {
    const int roots = registry.ActiveScene().RootCount();
    auto panel =
        Instantiate(PanelTemplate(), Vector3{5, 5, 5}, Quaternion::Euler(0, 90, 0), &parent->Transform());
    EXPECT_TRUE(Near(panel->Transform().Position(), {5, 5, 5}));
    auto loose = Instantiate(PanelTemplate());
    EXPECT_EQ(&loose->Scene(), &registry.ActiveScene());
    // The first panel hangs under parent, so only the loose one adds a root.
    EXPECT_EQ(registry.ActiveScene().RootCount(), roots + 1);
}

TEST_F(InstantiateTest, ABadTemplateLeavesNothingBehind) {
    const int roots = registry.ActiveScene().RootCount();
    // The return type has to be spelled out, because a lambda without a return statement would be
    // deduced to return void.
    auto throwing = Template("Throws", [this]() -> Ref<GameObject> {
        Record(GameObject::Create("half"), "half");
        throw std::runtime_error("builder failed");
    });
    EXPECT_THROW(Instantiate(throwing), std::runtime_error);
    auto notRoot = Template("NotRoot", [] {
        auto root = GameObject::Create("root");
        return GameObject::Create("child", root->Transform());
    });
    EXPECT_THROW(Instantiate(notRoot), System::InvalidOperationException);
    EXPECT_THROW(Instantiate(Template()), System::InvalidOperationException);
    // Neither the object made before the throw nor the tree with the wrong return value may stay
    // in the scene, and no recorder may have woken.
    EXPECT_EQ(registry.ActiveScene().RootCount(), roots);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(InstantiateTest, CloningCopiesTheTreeAndRemapsInnerHandles) {
    auto original = Make("Card");
    original->SetLayer(5);
    original->Transform().SetLocalScale({2, 2, 2});
    auto face = Make("Face", &original->Transform());
    // With the face inactive its copied recorder must stay silent as well, which the empty journal
    // at the end confirms.
    face->SetActive(false);
    auto recorder = Record(face, "face");
    auto link = original->AddComponent<Link>();
    link->target = recorder;
    link->outside = parent;
    Take();

    auto copy = Instantiate(*original, &parent->Transform());
    EXPECT_EQ(copy->Name(), "Card(Clone)");
    EXPECT_EQ(copy->Layer(), 5);
    EXPECT_TRUE(Near(copy->Transform().LocalScale(), {2, 2, 2}));
    Ref<Transform> copiedFace = copy->Transform().Find("Face");
    ASSERT_TRUE(copiedFace);
    EXPECT_FALSE(copiedFace->GameObject().ActiveSelf());
    auto copiedLink = copy->GetComponent<Link>();
    EXPECT_EQ(copiedLink->target, copiedFace->GetComponent<Recorder>());
    // Differs from the original's recorder, so the handle was really re-pointed and does not
    // merely reach an equal label.
    EXPECT_NE(copiedLink->target, recorder);
    EXPECT_EQ(copiedLink->outside, parent);
    EXPECT_EQ(copiedLink->target->Label(), "face");
    EXPECT_THAT(Take(), IsEmpty());  // the copy's recorder sleeps with its inactive object
}

TEST_F(InstantiateTest, CloningRefusesComponentsWithoutTheirOwnCopy) {
    auto original = Make("Broken");
    original->AddComponent<Uncopyable>();
    // Counted after "Broken" and before "Plain" is made, so the one root more at the end is
    // "Plain" itself and the refused clones add none.
    const int roots = registry.ActiveScene().RootCount();
    EXPECT_THROW(Instantiate(*original), System::NotSupportedException);
    auto plain = Make("Plain");
    plain->AddComponent<Plain>();
    EXPECT_THROW(Instantiate(*plain), System::NotSupportedException);
    EXPECT_EQ(registry.ActiveScene().RootCount(), roots + 1);
}
