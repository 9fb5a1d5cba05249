/*
 * Pins down the saved form of a slot: its exact text, the round trip through it, the state of a
 * new slot and the input that must be refused. Slot() and kSlotText describe the same slot, once
 * as an object and once as text, so a change to one needs the matching change to the other.
 */
#include <gtest/gtest.h>

#include "customization/saved_types.h"
#include "json/typed_serializer.h"

namespace {

using namespace Game::Customization;

class SavedTypes : public ::testing::Test {
  protected:
    // Runs before each test; after the first one the call returns without registering again.
    void SetUp() override { RegisterSavedTypes(); }

    static ProfileData Slot() {
        ProfileData slot;
        slot.Id = System::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
        // These channel values are exact in binary, so they print briefly and compare equal after
        // the round trip.
        slot.Colors.insert_or_assign("body_1", Engine::Color(0.5f, 0.25f, 1.0f, 1.0f));
        // "lips_2" goes in before "eyes_1", and below Lips (7) before Body (0). Neither is sorted
        // order, so a map that sorted its keys would fail the text comparison.
        slot.Materials.insert_or_assign("lips_2", MaterialChoice("7d1e3c8a"));
        slot.Materials.insert_or_assign(
            "eyes_1", MaterialChoice::FromValue(
                          Json::Parse(R"({"$type":"Old.Material, Assembly-CSharp","name":"gold"})")));
        VfxConfigIds vfx;
        // The two eye references stay empty and appear in the expected text as "", not left out.
        vfx.SetLipsReference("a1b2");
        slot.Vfx.insert_or_assign(CustomizationType::Lips, vfx);
        slot.Items.insert_or_assign(CustomizationType::Lips, "lips_2");
        slot.Items.insert_or_assign(CustomizationType::Body, "body_1");
        slot.used = true;
        return slot;
    }

    Json::TypedSerializer serializer;
};

// Adjacent literals join into one line of text. Some pieces break inside a type name, so the space
// before a closing quote, as in "Engine]], ", is part of the expected text.
constexpr const char* kSlotText =
    R"({"$type":"Game.Customization.ProfileData, Assembly-CSharp","Id":"0f8fad5b-d9cb-469f-a165-70867728950e",)"
    R"("Colors":{"$type":"System.Collections.Generic.Dictionary`2[[System.String, mscorlib],[Engine.Color, Engine]], )"
    R"(mscorlib","body_1":{"r":0.5,"g":0.25,"b":1.0,"a":1.0}},)"
    R"("Materials":{"$type":"System.Collections.Generic.Dictionary`2[[System.String, mscorlib],[System.Object, )"
    R"(mscorlib]], mscorlib","lips_2":"7d1e3c8a","eyes_1":{"$type":"Old.Material, Assembly-CSharp","name":"gold"}},)"
    R"("Vfx":{"$type":"System.Collections.Generic.Dictionary`2[[Game.Customization.CustomizationType, )"
    R"(Assembly-CSharp],[Game.Customization.VfxConfigIds, Assembly-CSharp]], mscorlib","Lips":{"$type":)"
    R"("Game.Customization.VfxConfigIds, Assembly-CSharp","LeftEyeReference":"","RightEyeReference":"",)"
    R"("LipsReference":"a1b2"}},)"
    R"("Items":{"$type":"System.Collections.Generic.Dictionary`2[[Game.Customization.CustomizationType, )"
    R"(Assembly-CSharp],[System.String, mscorlib]], mscorlib","Lips":"lips_2","Body":"body_1"},"used":true})";

TEST_F(SavedTypes, SlotIsWrittenWithItsTypeNamesAndReadBack) {
    EXPECT_EQ(serializer.ToText(Slot()), kSlotText);

    const auto read = serializer.FromText<ProfileData>(kSlotText);
    EXPECT_EQ(read.Id, Slot().Id);
    EXPECT_EQ(read.Colors.at("body_1"), Engine::Color(0.5f, 0.25f, 1.0f, 1.0f));
    // An assertion that ends the test on failure, because the next line dereferences the pointer.
    ASSERT_NE(read.Materials.at("lips_2").Text(), nullptr);
    EXPECT_EQ(*read.Materials.at("lips_2").Text(), "7d1e3c8a");
    // A value of an older release is carried as it was, not read as text.
    EXPECT_EQ(read.Materials.at("eyes_1").Text(), nullptr);
    EXPECT_EQ(read.Vfx.at(CustomizationType::Lips)->LipsReference(), "a1b2");
    EXPECT_EQ(read.Items.at(CustomizationType::Body), "body_1");
    EXPECT_TRUE(read.used);
    // Writing the slot that was read shows that nothing was lost or reordered on the way in, the
    // old material object included.
    EXPECT_EQ(serializer.ToText(read), kSlotText);
}

TEST_F(SavedTypes, NewSlotIsEmpty) {
    const ProfileData slot;
    EXPECT_EQ(slot.Id, System::Guid::Empty);
    EXPECT_TRUE(slot.Colors.empty() && slot.Materials.empty() && slot.Vfx.empty() && slot.Items.empty());
    EXPECT_FALSE(slot.used);
}

TEST_F(SavedTypes, ReadingRejectsWhatDoesNotFit) {
    // Another class's "$type", a part that is no member, an unlock type from text it cannot name.
    EXPECT_THROW(
        serializer.FromText<ProfileData>(R"({"$type":"Game.Customization.VfxConfigIds, Assembly-CSharp"})"),
        Json::TypeMismatchException);
    EXPECT_THROW(serializer.FromText<ProfileData>(R"({"Items":{"CHIN_STRAP":"x"}})"),
                 Json::TypeMismatchException);
    EXPECT_THROW(serializer.FromText<OwnedItemsUnlockTypes>(R"({"a":"Forever"})"),
                 Json::TypeMismatchException);
    // The number 1 is accepted where a name could stand, and the map needs no "$type". The refusal
    // above therefore comes from the text "Forever", not from the missing type name.
    EXPECT_EQ(serializer.FromText<OwnedItemsUnlockTypes>(R"({"a":1})").at("a"),
              CustomizationItemUnlockType::RemoteConfig);
}

}  // namespace
