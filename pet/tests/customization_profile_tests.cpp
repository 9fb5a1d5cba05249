/*
 * Checks the profile that records which item fills each appearance slot and which colours and
 * materials go with an item's id. The slot tests write through Set or the fields and read back
 * through the index operator, IsSelected and CreateCurrentItemsList. The other tests work on the
 * maps, which profiles hold by shared pointer, so whether two profiles see each other's changes
 * depends on how one was made from the other. Listeners and change detection are tested on top of
 * that sharing.
 */
#include "pet/appearance/customization_profile.h"

#include <gtest/gtest.h>

#include "engine/rendering/shader.h"
#include "pet/appearance/customization_item_configs.h"

using namespace Game::Customization;

namespace {

// Each call makes a new object, so two items with the same id are still different pointers. The id
// is set from inside a derived class, which lets a test build a config without going through the
// JSON reader.
template <class C>
std::shared_ptr<const C> Item(const std::string& id) {
    struct Named : C {
        // C is a template parameter, so the inherited field is found only when it is named through
        // this.
        explicit Named(const std::string& name) { this->_id = name; }
    };
    return std::make_shared<Named>(id);
}

// Two calls give profiles with no map in common. Tests that write straight into a map need this,
// because they dereference the pointers.
CustomizationProfile WithMaps() {
    CustomizationProfile profile;
    profile.Colors = std::make_shared<ColorsMap>();
    profile.Materials = std::make_shared<MaterialsMap>();
    profile.Vfx = std::make_shared<VfxMap>();
    return profile;
}

TEST(CustomizationProfileTest, EachPartReadsAndWritesItsOwnSlotOnly) {
    const std::vector<std::pair<CustomizationType, std::shared_ptr<const BaseCustomizationItemConfig>>>
        cases = {
            {CustomizationType::Body, Item<BodyConfig>("b")},
            {CustomizationType::EyeLine, Item<EyeLineConfig>("el")},
            {CustomizationType::Brows, Item<BrowsConfig>("br")},
            {CustomizationType::Nose, Item<NoseConfig>("n")},
            {CustomizationType::Hat, Item<HatConfig>("h")},
            {CustomizationType::Teeth, Item<TeethConfig>("t")},
            {CustomizationType::Eyes, Item<EyesConfig>("e")},
            {CustomizationType::Lips, Item<LipsConfig>("l")},
            {CustomizationType::Accessory, Item<AccessoryConfig>("a")},
            {CustomizationType::Hair, Item<HairConfig>("hr")},
            {CustomizationType::Mustache, Item<MustacheConfig>("m")},
            {CustomizationType::Beard, Item<BeardConfig>("bd")},
        };
    // One profile serves the whole loop, so earlier items stay in place while later ones are set.
    // Twelve sets must leave twelve items in the list, which would fail if one part overwrote
    // another's slot.
    CustomizationProfile profile;
    for (const auto& [type, item] : cases) {
        profile.Set(type, item);
        EXPECT_EQ(profile[type], item) << static_cast<int>(type);
        EXPECT_EQ(item->CustomizationType(), type);
        EXPECT_TRUE(profile.IsSelected(item));
    }
    EXPECT_EQ(profile.CreateCurrentItemsList().size(), cases.size());
    // An item of another part's class clears the slot.
    for (const auto& [type, item] : cases) {
        // No case above uses ChinConfig, so it is the wrong class for all twelve slots. The slots
        // are still full from the first loop, so a Set that merely ignored the item would fail
        // here.
        profile.Set(type, Item<ChinConfig>("c"));
        EXPECT_EQ(profile[type], nullptr) << static_cast<int>(type);
    }
}

TEST(CustomizationProfileTest, PartsWithoutASlotStayEmpty) {
    CustomizationProfile profile;
    const auto hair = Item<HairConfig>("hair");
    // The requested type picks the slot and the item's class must fit it, so a hair item offered
    // as a hat is dropped without an exception.
    profile.Set(CustomizationType::Hat, hair);
    EXPECT_EQ(profile.hat, nullptr);
    profile.Set(CustomizationType::Chin, Item<ChinConfig>("chin"));
    EXPECT_EQ(profile[CustomizationType::Chin], nullptr);
    EXPECT_EQ(profile[CustomizationType::None], nullptr);
    // A number cast to the enum also reads as an empty slot instead of throwing.
    EXPECT_EQ(profile[static_cast<CustomizationType>(42)], nullptr);
    // The hat slot is null at this point, so comparing pointers alone would wrongly call a null
    // item selected.
    EXPECT_FALSE(profile.IsSelected(nullptr));
    // The slot now holds an item of the right class but not this one, so a matching class is not
    // enough to count as selected.
    profile.Set(CustomizationType::Hair, Item<HairConfig>("other"));
    EXPECT_FALSE(profile.IsSelected(hair));
}

TEST(CustomizationProfileTest, ItemsListKeepsItsFixedOrder) {
    CustomizationProfile profile;
    EXPECT_TRUE(profile.CreateCurrentItemsList().empty());
    // The hat is set before the body, yet the body comes first in the list: the order does not
    // follow the order of assignment.
    profile.hat = Item<HatConfig>("hat");
    profile.body = Item<BodyConfig>("body");
    const auto list = profile.CreateCurrentItemsList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], profile.body);
    EXPECT_EQ(list[1], profile.hat);
}

TEST(CustomizationProfileTest, PlainCopySharesMapsAndCopyDoesNot) {
    const Engine::Color red{1, 0, 0, 1};
    CustomizationProfile p1 = WithMaps();
    // A plain copy duplicates only the map pointers, so the colour set through p2 is also found
    // through p1.
    CustomizationProfile p2 = p1;
    p2.SetColor("id", red);
    EXPECT_EQ(p1.GetColor("id"), red);
    // Copy gives p3 its own colour map, filled from p1's. It starts with "id" and then gains
    // "other", which p1 never sees. The effects map is not duplicated: both profiles keep the same
    // pointer.
    CustomizationProfile p3 = p1.Copy();
    p3.SetColor("other", red);
    // An id without an entry reads as a default colour, not as an error.
    EXPECT_EQ(p1.GetColor("other"), Engine::Color{});
    EXPECT_EQ(p3.GetColor("id"), red);
    EXPECT_EQ(p3.Vfx, p1.Vfx);
    // Absent maps become empty ones.
    const CustomizationProfile fromDefault = CustomizationProfile{}.Copy();
    ASSERT_TRUE(fromDefault.Colors && fromDefault.Materials);
    EXPECT_TRUE(fromDefault.Colors->empty());
    // Copy passes the effects pointer on as it is, so an absent effects map stays absent.
    EXPECT_EQ(fromDefault.Vfx, nullptr);
}

TEST(CustomizationProfileTest, ListenersBelongToOneCopy) {
    CustomizationProfile withListener = WithMaps();
    // Copied before the listener is added, so both share one colour map but not the listener. The
    // change made through silent reaches that map without telling anyone.
    CustomizationProfile silent = withListener;
    std::vector<Engine::Color> told;
    int count = 0;
    auto listener = [&](CustomizationProfile after) {
        ++count;
        // The colour is read during the call, so seeing blue here shows that the map is written
        // before listeners are told.
        told.push_back(after.GetColor("id"));
    };
    withListener.AddUpdatedListener(listener);
    silent.SetColor("id", {0, 1, 0, 1});
    EXPECT_EQ(count, 0);
    withListener.SetColor("id", {0, 0, 1, 1});
    ASSERT_EQ(told.size(), 1u);
    // The inner parentheses keep the macro from splitting the colour at its commas.
    EXPECT_EQ(told[0], (Engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(silent.UpdatedListenerCount(), 0u);
}

TEST(CustomizationProfileTest, ChangeTestLooksAtThePartsOwnItemOnly) {
    const auto lipsItem = Item<LipsConfig>("lips");
    const auto shader = Engine::Shader::Create("Tests/Plain");
    // The case with other keys stores this one instance on both sides, so only the key can make
    // the difference there. The case with the same key does the reverse.
    const auto material = std::make_shared<Engine::Material>(shader);
    struct Case {
        const char* name;
        std::function<void(CustomizationProfile&, CustomizationProfile&)> arrange;
        bool changed;
    };
    // An entry's presence counts, not just its value: a zero colour on one side is a change,
    // although GetColor would return the same for a missing entry. Colours compare with a
    // tolerance, so a green of 0.000001 equals 0 while 0.001 does not. Materials compare by key,
    // not by instance.
    const std::vector<Case> cases = {
        {"same item, nothing else", [](auto&, auto&) {}, false},
        {"other item", [](auto&, auto& b) { b.lips = Item<LipsConfig>("other"); }, true},
        {"item on one side only", [](auto&, auto& b) { b.lips = nullptr; }, true},
        {"colour in one only",
         [](auto& a, auto&) {
             (*a.Colors)["lips"] = {1, 0, 0, 1};
         },
         true},
        {"zero colour in one only", [](auto& a, auto&) { (*a.Colors)["lips"] = {}; }, true},
        {"same colour in both",
         [](auto& a, auto& b) {
             (*a.Colors)["lips"] = (*b.Colors)["lips"] = {1, 0, 0, 1};
         },
         false},
        {"colours within the engine's equality",
         [](auto& a, auto& b) {
             (*a.Colors)["lips"] = {1, 0, 0, 1};
             (*b.Colors)["lips"] = {1, 0.000001f, 0, 1};
         },
         false},
        {"different colours",
         [](auto& a, auto& b) {
             (*a.Colors)["lips"] = {1, 0, 0, 1};
             (*b.Colors)["lips"] = {1, 0.001f, 0, 1};
         },
         true},
        {"material in one only",
         [&](auto& a, auto&) {
             (*a.Materials)["lips"] = {"key", material};
         },
         true},
        {"same key, other instances",
         [&](auto& a, auto& b) {
             (*a.Materials)["lips"] = {"key", material};
             (*b.Materials)["lips"] = {"key", std::make_shared<Engine::Material>(shader)};
         },
         false},
        {"other keys",
         [&](auto& a, auto& b) {
             (*a.Materials)["lips"] = {"key", material};
             (*b.Materials)["lips"] = {"other", material};
         },
         true},
        {"colour under another id",
         [](auto& a, auto&) {
             (*a.Colors)["hat"] = {1, 0, 0, 1};
         },
         false},
    };
    for (const auto& c : cases) {
        // Two separate calls are needed: with shared maps, an entry written for a would appear in
        // b as well.
        CustomizationProfile a = WithMaps(), b = WithMaps();
        // Both sides start with the same item, whose id "lips" is the key the cases use in the
        // maps.
        a.lips = b.lips = lipsItem;
        c.arrange(a, b);
        EXPECT_EQ(a.WasCustomizationChanged(b, CustomizationType::Lips), c.changed) << c.name;
    }
    CustomizationProfile empty = WithMaps();
    // Two empty slots count as unchanged, and so does a part that has no slot.
    EXPECT_FALSE(empty.WasCustomizationChanged(WithMaps(), CustomizationType::Hat));
    EXPECT_FALSE(empty.WasCustomizationChanged(WithMaps(), CustomizationType::Chin));
}

}  // namespace
