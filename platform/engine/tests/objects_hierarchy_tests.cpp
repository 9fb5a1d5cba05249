/*
 * Checks the tree that Transforms form: how active state runs down it, how children are ordered,
 * moved and found, and how scenes hold the roots. A test builds its objects with Make, passing a
 * parent transform where one is wanted, and adds recorders where it needs to see hooks. Take
 * returns the hook names heard since the last call and empties the journal, so a bare Take()
 * throws away the noise of setup. The scene tests drive the registry itself and hand it builder
 * functions that fill the new scene.
 */
#include <gmock/gmock.h>

#include "objects_test_support.h"

using namespace Engine;
using namespace ObjectsTest;
using ::testing::ElementsAre;

using HierarchyTest = LoopTest;

namespace {
// Lists the direct children in sibling order, so one comparison checks the whole order after a
// move.
std::vector<std::string> Names(const Transform& parent) {
    std::vector<std::string> names;
    for (const auto& child : parent.ChildObjects()) names.push_back(child->Name());
    return names;
}
}  // namespace

TEST_F(HierarchyTest, ActiveInHierarchyFollowsEveryParent) {
    struct Case {
        bool root, middle, leaf;
        bool middleActive, leafActive;
    };
    // An object is active when its own switch and those of all its ancestors are on. In {true,
    // false, true} the leaf's switch is on, yet the middle one turns both lower objects off.
    const Case cases[] = {
        {true, true, true, true, true},      {false, true, true, false, false},
        {true, false, true, false, false},   {true, true, false, true, false},
        {false, false, false, false, false}, {true, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.root << c.middle << c.leaf);
        auto root = Make("root");
        auto middle = Make("middle", &root->Transform());
        auto leaf = Make("leaf", &middle->Transform());
        // The switches are thrown leaf first, then root, then middle, so a state computed only
        // when a parent changes before its child would show up as wrong.
        leaf->SetActive(c.leaf);
        root->SetActive(c.root);
        middle->SetActive(c.middle);
        EXPECT_EQ(root->ActiveInHierarchy(), c.root);
        EXPECT_EQ(middle->ActiveInHierarchy(), c.middleActive);
        EXPECT_EQ(leaf->ActiveInHierarchy(), c.leafActive);
        EXPECT_EQ(leaf->ActiveSelf(), c.leaf);
        // Moving the leaf to the top level makes it depend on its own switch alone.
        leaf->Transform().SetParent(nullptr);
        EXPECT_EQ(leaf->ActiveInHierarchy(), c.leaf);
        Engine::DestroyImmediate(root);
        // The leaf is a root by now and no longer goes with the old tree, so it needs a destroy of
        // its own before the next case.
        Engine::DestroyImmediate(leaf);
    }
}

TEST_F(HierarchyTest, ReparentingUnderAnInactiveParentDisables) {
    auto off = Make("off");
    off->SetActive(false);
    auto object = Make("a");
    Record(object, "a");
    object->Transform().SetParent(&off->Transform());
    // Switching the parent on reaches the moved child, which gives the second OnEnable; Awake is
    // not repeated.
    off->SetActive(true);
    // The move disables first; a disabled behaviour hears nothing of the new parent.
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"));
    // Both the old and the new parent are active here, so the move changes no active state and the
    // parent note is all that is heard.
    auto other = Make("other");
    object->Transform().SetParent(&other->Transform());
    EXPECT_THAT(Take(), ElementsAre("a.ParentChanged"));
}

TEST_F(HierarchyTest, SiblingOrderOperations) {
    auto parent = Make("parent");
    for (const char* name : {"a", "b", "c", "d"}) Make(name, &parent->Transform());
    Transform& p = parent->Transform();
    // The recorder sits on the parent because that is where the children-changed notes arrive. The
    // Take() after it drops Awake and OnEnable, so that the count further down covers the five
    // moves alone.
    Record(parent, "p");
    Take();

    p.GetChild(0).SetAsLastSibling();
    EXPECT_THAT(Names(p), ElementsAre("b", "c", "d", "a"));
    p.GetChild(3).SetAsFirstSibling();
    EXPECT_THAT(Names(p), ElementsAre("a", "b", "c", "d"));
    // The index is where the child ends up, counted without the child itself: taking b out leaves
    // a, c, d, and putting it in at 2 gives a, c, b, d.
    p.GetChild(1).SetSiblingIndex(2);
    EXPECT_THAT(Names(p), ElementsAre("a", "c", "b", "d"));
    p.GetChild(3).SetSiblingIndex(-5);  // clamped
    EXPECT_THAT(Names(p), ElementsAre("d", "a", "c", "b"));
    p.GetChild(0).SetSiblingIndex(99);
    EXPECT_THAT(Names(p), ElementsAre("a", "c", "b", "d"));
    EXPECT_EQ(p.Find("b")->GetSiblingIndex(), 2);
    EXPECT_EQ(Take().size(), 5u);  // one children-changed note per move
    EXPECT_THROW(p.GetChild(4), System::ArgumentOutOfRangeException);

    // Roots keep an order in their scene too.
    auto other = Make("other");
    // A new root joins at the end of the active scene, so its index is one less than the root
    // count.
    EXPECT_EQ(other->Transform().GetSiblingIndex(), registry.ActiveScene().RootCount() - 1);
    other->Transform().SetAsFirstSibling();
    EXPECT_EQ(registry.ActiveScene().GetRootGameObjects()[0], other);
}

TEST_F(HierarchyTest, SetParentRejectsCycles) {
    auto a = Make("a");
    auto b = Make("b", &a->Transform());
    EXPECT_THROW(a->Transform().SetParent(&b->Transform()), System::InvalidOperationException);
    EXPECT_THROW(a->Transform().SetParent(&a->Transform()), System::InvalidOperationException);
    auto gone = Make("gone");
    // The handle is taken while the object still lives. A handle to a destroyed transform must be
    // refused, unlike nullptr, which is a valid request to move to the top level.
    Ref<Transform> goneTransform = gone->Transform();
    Engine::DestroyImmediate(gone);
    EXPECT_THROW(a->Transform().SetParent(goneTransform), MissingReferenceException);
    // The refused moves must leave the tree as it was, with b still under a and a still a root.
    EXPECT_TRUE(b->Transform().IsChildOf(a->Transform()));
    EXPECT_EQ(&b->Transform().Root(), &a->Transform());
}

TEST_F(HierarchyTest, FindWalksNamesAndPaths) {
    auto root = Make("root");
    auto panel = Make("Panel", &root->Transform());
    auto button = Make("Button", &panel->Transform());
    Make("Button", &panel->Transform());
    auto hidden = Make("Hidden", &panel->Transform());
    hidden->SetActive(false);
    Transform& r = root->Transform();
    // Each part of a path is matched against the direct children of the level reached so far, and
    // inactive children count as well.
    EXPECT_EQ(r.Find("Panel"), Ref<Transform>(panel->Transform()));
    EXPECT_EQ(r.Find("Panel/Button"), Ref<Transform>(button->Transform()));  // first match
    EXPECT_EQ(r.Find("Panel/Hidden"), Ref<Transform>(hidden->Transform()));
    EXPECT_FALSE(r.Find("Button"));  // not a direct child
    EXPECT_FALSE(r.Find("Panel/Missing"));
    EXPECT_FALSE(r.Find(""));
}

TEST_F(HierarchyTest, ComponentLookupsWithAndWithoutInactive) {
    auto root = Make("root");
    auto activeChild = Make("activeChild", &root->Transform());
    auto hidden = Make("hidden", &root->Transform());
    auto underHidden = Make("underHidden", &hidden->Transform());
    hidden->SetActive(false);
    // The deepest recorder is made first on purpose for the list checks: results follow the tree
    // (r2, r3, r1), not the order of creation.
    auto r1 = Record(underHidden, "underHidden");
    auto r2 = Record(activeChild, "activeChild");
    auto r3 = Record(hidden, "hidden");

    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r2);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r2);
    // The object that is searched from gets no exception: hidden is inactive itself, so its own
    // recorder is found only when inactive objects are asked for.
    EXPECT_EQ(hidden->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(hidden->GetComponentInChildren<Recorder>(true), r3);
    EXPECT_THAT(root->GetComponentsInChildren<Recorder>(), ElementsAre(r2));
    EXPECT_THAT(root->GetComponentsInChildren<Recorder>(true), ElementsAre(r2, r3, r1));
    EXPECT_EQ(root->GetComponentsInChildren<Transform>(true).size(), 4u);

    // The upward search starts at the object itself. Both underHidden and hidden are inactive, and
    // root has no recorder until r4 is added below, so nothing is left to find.
    EXPECT_EQ(underHidden->GetComponentInParent<Recorder>(), nullptr);
    EXPECT_EQ(underHidden->GetComponentInParent<Recorder>(true), r1);
    auto r4 = Record(root, "root");
    // A lookup by base class also matches derived components, and the nearest one wins: r2 on the
    // object itself comes before r4 on the root.
    EXPECT_EQ(activeChild->GetComponentInParent<Behaviour>(), Ref<Behaviour>(r2));
    EXPECT_EQ(r2->GetComponentInParent<Recorder>(), r2);
    EXPECT_EQ(Make("x", &activeChild->Transform())->GetComponentInParent<Recorder>(), r2);
    EXPECT_THAT(underHidden->GetComponentsInParent<Recorder>(true), ElementsAre(r1, r3, r4));
    Ref<Recorder> found;
    EXPECT_TRUE(r2->GameObject().TryGetComponent(found));
    EXPECT_EQ(found, r2);
}

TEST_F(HierarchyTest, LayerRecursiveReachesInactiveChildren) {
    auto root = Make("root");
    auto child = Make("child", &root->Transform());
    auto grandchild = Make("grandchild", &child->Transform());
    child->SetActive(false);
    root->SetLayer(3);
    // Plain SetLayer stops at the object, so the child still has the default layer 0.
    EXPECT_EQ(child->Layer(), 0);
    root->SetLayerRecursively(5);
    for (auto& o : {root, child, grandchild}) EXPECT_EQ(o->Layer(), 5);
    EXPECT_THROW(root->SetLayer(32), System::ArgumentOutOfRangeException);
    EXPECT_THROW(root->SetLayerRecursively(-1), System::ArgumentOutOfRangeException);
    root->SetTag("Player");
    EXPECT_TRUE(root->CompareTag("Player"));
    // A tag belongs to its object alone and is not passed down to children.
    EXPECT_TRUE(child->CompareTag("Untagged"));
}

TEST_F(HierarchyTest, ScenesHoldRootsAndPersistentObjectsSurviveSingleLoads) {
    auto keeper = Make("keeper");
    auto keeperChild = Make("child", &keeper->Transform());
    Record(keeper, "keeper");
    // Asking for a child to persist carries its whole tree along: further down keeper, its root,
    // is found in the persistent scene.
    registry.DontDestroyOnLoad(*keeperChild);
    auto temporary = Make("temporary");
    Record(temporary, "temporary");
    Take();

    Journal order;
    Scene& main = registry.LoadScene(
        "Main",
        [&](Scene& scene) {
            // The scene does not count as loaded while its builder runs. Objects created in it
            // stay inactive until then, so Awake waits until the tree is complete.
            EXPECT_FALSE(scene.IsLoaded());
            auto pet = Engine::GameObject::Create("pet");
            Record(pet, "pet");
            EXPECT_FALSE(pet->ActiveInHierarchy());
            EXPECT_EQ(&pet->Scene(), &scene);
        },
        LoadSceneMode::Single, [&](Component& c) { order.push_back("inject " + c.TypeName()); });

    // The old scene is torn down before the new objects wake. The list holds nothing from keeper,
    // which is neither disabled nor enabled again by the load.
    EXPECT_THAT(Take(),
                ElementsAre("temporary.OnDisable", "temporary.OnDestroy", "pet.Awake", "pet.OnEnable"));
    EXPECT_THAT(order, ElementsAre("inject Transform", "inject Recorder"));
    EXPECT_EQ(&registry.ActiveScene(), &main);
    EXPECT_TRUE(keeper);
    EXPECT_EQ(keeper->Scene().Name(), "DontDestroyOnLoad");
    EXPECT_FALSE(temporary);
    EXPECT_EQ(registry.GetSceneByName("Default"), nullptr);
    EXPECT_EQ(main.RootCount(), 1);

    Scene& extra = registry.LoadScene(
        "Extra", [](Scene&) { Engine::GameObject::Create("thing"); }, LoadSceneMode::Additive);
    // An additive load leaves the active scene as it was, so objects created later still go to
    // main.
    EXPECT_EQ(&registry.ActiveScene(), &main);
    EXPECT_EQ(extra.RootCount(), 1);
    EXPECT_THROW(registry.CreateScene("Main"), System::InvalidOperationException);
    EXPECT_TRUE(registry.UnloadScene("Extra"));
    EXPECT_FALSE(registry.UnloadScene("Extra"));
    EXPECT_THROW(registry.UnloadScene(main), System::InvalidOperationException);  // the last one
}

TEST_F(HierarchyTest, AFailedSceneBuildLeavesNothing) {
    // The exception of the builder reaches the caller, and the half-built scene is dropped
    // together with the object already in it.
    EXPECT_THROW(registry.LoadScene(
                     "Broken",
                     [this](Scene&) {
                         Record(Engine::GameObject::Create("half"), "half");
                         throw std::runtime_error("content missing");
                     },
                     LoadSceneMode::Additive),
                 std::runtime_error);
    EXPECT_EQ(registry.GetSceneByName("Broken"), nullptr);
    EXPECT_TRUE(Take().empty());  // never woke, so no hooks at all

    // A single-mode load has already let the old scenes go; an empty default takes over.
    Make("old");
    EXPECT_THROW(registry.LoadScene("Broken", [](Scene&) { throw std::runtime_error("again"); }),
                 std::runtime_error);
    EXPECT_EQ(registry.SceneCount(), 1);
    EXPECT_EQ(registry.ActiveScene().RootCount(), 0);
    EXPECT_EQ(&Make("new")->Scene(), &registry.ActiveScene());
}

TEST(SceneRegistryAbsent, CreatingAnObjectWithoutARegistryFails) {
    // No fixture is used here, so no registry should exist. ASSERT ends the test at once if there
    // is one, since Create would then succeed.
    ASSERT_EQ(SceneRegistry::Current(), nullptr);
    EXPECT_THROW(GameObject::Create("orphan"), System::InvalidOperationException);
}
