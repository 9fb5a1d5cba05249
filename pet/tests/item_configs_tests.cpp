/*
 * Checks how item configs are read from JSON, which names they derive, how faulty input is
 * reported and whether generated content points at real assets. Small cases go through ReadOne,
 * which wraps one item in a document and answers address lookups itself. The final test instead
 * generates content into a temporary folder, loads the catalogue and then the items from it, and
 * uses References to list what each item needs.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/assets/asset_catalog.h"
#include "engine/exceptions.h"
#include "engine/testing/temp_dir.h"
#include "json/value.h"
#include "pet/appearance/customization_item_configs.h"
#include "pet/appearance/item_configs_reader.h"
#include "pet_content/content.h"

using namespace Game::Customization;

namespace {

// Addresses under "Pet/" count as catalogued and others do not, which the "Elsewhere/Hat" case
// relies on. Exceptions from the reader pass through to the caller.
std::vector<std::shared_ptr<const BaseCustomizationItemConfig>> ReadOne(const Json::Value& item) {
    return ItemConfigsReader::Read(
        {{"items", Json::Value::array({item})}}, "items.json", [](const std::string& address) {
            return address.starts_with("Pet/") ? std::string(32, 'a') : std::string();
        });
}

TEST(ItemConfigsTest, NamesComeFromTheLocalisationKeys) {
    const auto item = ReadOne({{"customizationType", "Hat"},
                               {"_id", "Hat_Party"},
                               {"_fullName", "Party hat"},
                               {"_shortName", "Party"},
                               {"_fullNameLocalizationKey", "Item/Hat/PARTY"},
                               {"_shortNameLocalizationKey", "item/hat/party/short"},
                               {"_prefix", "The"},
                               {"_assetReference", "Pet/Hat/Party"}})[0];
    // The name is the localisation key itself, with its case kept; the plain "_fullName" text is
    // not what comes back.
    EXPECT_EQ(item->FullName(), "Item/Hat/PARTY");
    EXPECT_EQ(item->ShortName(), "item/hat/party/short");
    // The prefix, a blank and the lower-cased key are joined: "The" and "Item/Hat/PARTY" give "The
    // item/hat/party".
    EXPECT_EQ(item->FullNameWithPrefix(), "The item/hat/party");
    const auto noPrefix = ReadOne({{"customizationType", "Hat"},
                                   {"_id", "x"},
                                   {"_fullNameLocalizationKey", "KEY"},
                                   {"_assetReference", "Pet/Hat/Party"}})[0];
    // The joining blank stays when there is no prefix, so "KEY" becomes " key".
    EXPECT_EQ(noPrefix->FullNameWithPrefix(), " key");
}

TEST(ItemConfigsTest, TitleCasingKeepsEveryBlank) {
    // Only the first letter of each word changes. "hAT" becomes "HAT" because its other letters
    // are left alone, and the double blank in "party  hat" survives.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a", "A"}, {"", ""}, {" lid", " Lid"}, {"party  hat", "Party  Hat"}, {"big Red hAT", "Big Red HAT"}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(ToUpper(text), expected) << '"' << text << '"';
}

TEST(ItemConfigsTest, ChestProfileIsAValue) {
    struct Chest : ChestConfig {};
    const Chest chest;
    // Setting a slot on the returned profile must not alter the config, which the next
    // ChestProfile call confirms.
    CustomizationProfile profile = chest.ChestProfile();
    profile.hat = std::make_shared<HatConfig>();
    EXPECT_EQ(chest.ChestProfile().hat, nullptr);
    // Chest and eyebrow configs both report Body as their part, so the part alone does not
    // identify an item's class.
    EXPECT_EQ(chest.CustomizationType(), CustomizationType::Body);
    EXPECT_EQ(EyeBrowsConfig().CustomizationType(), CustomizationType::Body);
}

TEST(ItemConfigsTest, FaultyItemsNameTheFileAndTheFault) {
    // Messages are matched in full: source name, zero-based item index, then the field at fault.
    // The first two items also lack an asset reference, yet the type is reported, so the type is
    // checked first. Values are not converted: 1 is no boolean and 0.5 is no integer.
    const std::vector<std::pair<Json::Value, std::string>> cases = {
        {{{"_id", "x"}}, "items.json: item 0: \"customizationType\" is missing"},
        {{{"customizationType", "Wings"}, {"_id", "x"}},
         "items.json: item 0: unknown \"customizationType\" \"Wings\""},
        {{{"customizationType", "Hat"}, {"_assetReference", "Pet/Hat/Party"}},
         "items.json: item 0: \"_id\" is missing"},
        {{{"customizationType", "Hat"}, {"_id", "x"}}, "items.json: item 0: \"_assetReference\" is missing"},
        {{{"customizationType", "Hat"}, {"_id", "x"}, {"_assetReference", "Elsewhere/Hat"}},
         "items.json: item 0: \"_assetReference\" names \"Elsewhere/Hat\", which is not catalogued"},
        {{{"customizationType", "Nose"},
          {"_id", "x"},
          {"_prefabReference", "Pet/Nose/Round"},
          {"adjustBodyMaterial", 1}},
         "items.json: item 0: \"adjustBodyMaterial\" is not true or false"},
        {{{"customizationType", "Beard"},
          {"_id", "x"},
          {"_assetReference", "Pet/Beard/Goatee"},
          {"ColorableMaterialIndex", 0.5}},
         "items.json: item 0: \"ColorableMaterialIndex\" is not a 32-bit integer"},
    };
    for (const auto& [item, message] : cases) {
        // Reaching the line after the read means that the faulty item was accepted. An exception
        // of another type is not caught here and fails the test as well.
        try {
            ReadOne(item);
            ADD_FAILURE() << message;
        } catch (const System::FormatException& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
    // Valid on its own, so the repeated id is the only fault when it is listed twice.
    const Json::Value twice = {
        {"customizationType", "Hat"}, {"_id", "x"}, {"_assetReference", "Pet/Hat/Party"}};
    EXPECT_THROW(ItemConfigsReader::Read({{"items", Json::Value::array({twice, twice})}}, "items.json",
                                         [](const std::string&) { return std::string(32, 'a'); }),
                 System::FormatException);
    // The root is an array instead of an object with "items". No usable lookup is passed, so the
    // root must be rejected before an address is resolved.
    EXPECT_THROW(ItemConfigsReader::Read(Json::Value::array(), "items.json", {}), System::FormatException);
}

// Every reference an item holds, with the catalogue kind it must name.
std::vector<std::pair<std::shared_ptr<Engine::AssetReference>, Engine::AssetKind>> References(
    const BaseCustomizationItemConfig& item) {
    using Kind = Engine::AssetKind;
    // The casts are mostly separate checks because one item can match several: references held by
    // a part's own class are added to the one from a common base.
    std::vector<std::pair<std::shared_ptr<Engine::AssetReference>, Kind>> refs;
    if (const auto* body = dynamic_cast<const BodyConfig*>(&item)) {
        refs.push_back({body->BrowsMaterial(), Kind::Material});
        refs.push_back({body->NoseMaterial(), Kind::Material});
    }
    // The base class decides the kind expected of the main reference: a material for one, a model
    // for the other.
    if (const auto* m = dynamic_cast<const MaterialCustomizationItemConfig*>(&item))
        refs.push_back({m->AssetReference(), Kind::Material});
    else if (const auto* o = dynamic_cast<const ObjectCustomizationItemConfig*>(&item))
        refs.push_back({o->AssetReference(), Kind::Model});
    if (const auto* b = dynamic_cast<const BrowsConfig*>(&item)) {
        refs.push_back({b->LeftBrowReference(), Kind::Model});
        refs.push_back({b->RightBrowReference(), Kind::Model});
    }
    if (const auto* t = dynamic_cast<const TeethConfig*>(&item)) {
        refs.push_back({t->TopJawReference(), Kind::Model});
        refs.push_back({t->BottomJawReference(), Kind::Model});
    }
    if (const auto* n = dynamic_cast<const NoseConfig*>(&item))
        refs.push_back({n->PrefabReference(), Kind::Model});
    if (const auto* c = dynamic_cast<const ChinConfig*>(&item))
        refs.push_back({c->PrefabReference(), Kind::Model});
    // An item that matches no cast gives an empty list, which the test below reports as a failure.
    // A new config class with references of its own needs a branch here, or those references go
    // unchecked.
    return refs;
}

TEST(ItemConfigsTest, EveryGeneratedItemResolvesToItsAssets) {
    StorageTesting::TempDir folder;
    // Must run first, since both the catalogue and the items are read from the files it writes.
    // The catalogue is then needed to load the items.
    PetContent::Generate(folder.Path());
    const auto catalog = Engine::AssetCatalog::Load(folder.Path() / "catalog.json");
    const auto items = ItemConfigsReader::Load(folder.Path() / "pet/items.json", catalog);
    std::map<CustomizationType, int> perPart;
    for (const auto& item : items) {
        ++perPart[item->CustomizationType()];
        const auto refs = References(*item);
        EXPECT_FALSE(refs.empty()) << item->Id();
        for (const auto& [ref, kind] : refs) {
            // This check and the one on the entry stop the test at once, because the lines after
            // them dereference the pointers.
            ASSERT_NE(ref, nullptr) << item->Id();
            // The search uses the stored id, not the address, so it shows that the reader resolved
            // each address to an id this catalogue knows.
            const auto* entry = catalog.Find(ref->AssetGUID());
            ASSERT_NE(entry, nullptr) << item->Id() << " " << ref->ToString();
            // Finding an entry is not enough: a model reference that names a material would still
            // resolve, so the kind is compared too.
            EXPECT_EQ(entry->kind, kind) << item->Id() << " " << entry->address;
        }
    }
    // Chin is included although a profile has no slot for it. Indexing the map gives 0 for a part
    // that never occurred, so a missing part is reported by its number.
    for (auto part :
         {CustomizationType::Body, CustomizationType::EyeLine, CustomizationType::Brows,
          CustomizationType::Nose, CustomizationType::Hat, CustomizationType::Teeth, CustomizationType::Eyes,
          CustomizationType::Lips, CustomizationType::Accessory, CustomizationType::Chin,
          CustomizationType::Hair, CustomizationType::Mustache, CustomizationType::Beard})
        EXPECT_GE(perPart[part], 2) << static_cast<int>(part);
}

}  // namespace
