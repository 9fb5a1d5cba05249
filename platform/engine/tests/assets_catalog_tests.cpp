/*
 * Checks how an asset catalogue is parsed, searched and extended from code, and that the app's own
 * catalogue can be loaded. Small helpers assemble JSON documents from entries, so each refusal
 * case shows only the part that breaks a rule. Parsing is tested without any files, since the root
 * folder is only joined to the entries' paths. The last test goes further and passes each entry
 * that has a file to a FileAssetSource, with a virtual loop to finish the loads.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

#include "assets_test_support.h"
#include "engine/assets/asset_catalog.h"
#include "engine/assets/asset_source.h"
#include "engine/exceptions.h"

namespace {

using namespace Engine;
using AssetsTest::Guid;

// Puts the text into the list as it stands, so callers place the commas between entries
// themselves.
std::string Document(const std::string& assets) {
    return R"({"version": 1, "assets": [)" + assets + "]}";
}

// `source` is raw JSON and not a value: it carries the "file" or "builder" member, and a case can
// append further members to it.
std::string Entry(const std::string& address, const std::string& guid, const std::string& kind,
                  const std::string& source) {
    return R"({"address": ")" + address + R"(", "guid": ")" + guid + R"(", "kind": ")" + kind + R"(", )" +
           source + "}";
}

TEST(AssetCatalogTest, FindsEntriesByAddressAndGuid) {
    auto catalog = AssetCatalog::Parse(
        Document(Entry("Materials/Lips/Red", Guid(1), "Material", R"("file": "materials/lips_red.json")") +
                 "," + Entry("Screens/MainScreen", Guid(2), "Template", R"("builder": "MainScreen")")),
        "/content");
    const AssetEntry* byAddress = catalog.Find("Materials/Lips/Red");
    ASSERT_NE(byAddress, nullptr);
    // Both keys must lead to the very same entry, so the pointers are compared and not the
    // contents.
    EXPECT_EQ(byAddress, catalog.Find(Guid(1)));
    EXPECT_EQ(byAddress->kind, AssetKind::Material);
    EXPECT_EQ(catalog.PathOf(*byAddress), std::filesystem::path("/content/materials/lips_red.json"));
    EXPECT_EQ(catalog.Find("Screens/MainScreen")->builder, "MainScreen");
    // Only a whole address matches; the leading part of one finds nothing, and Find reports that
    // with null instead of throwing.
    EXPECT_EQ(catalog.Find("Materials/Lips"), nullptr);
}

TEST(AssetCatalogTest, EveryKindIsReadByItsName) {
    // Template is absent from the list because it needs a builder, while these kinds are all given
    // a file. Reading and printing must use the same names, so the kind goes through both.
    for (const char* kind : {"Sprite", "Material", "VideoClip", "Model", "Texture", "AudioClip", "TextAsset",
                             "AnimatorController"}) {
        auto catalog = AssetCatalog::Parse(Document(Entry("A", Guid(1), kind, R"("file": "a")")), "/content");
        EXPECT_EQ(ToString(catalog.Find("A")->kind), kind);
    }
}

TEST(AssetCatalogTest, RefusesDocumentsThatBreakTheRules) {
    const std::string material = R"("file": "a.json")";
    struct Case {
        const char* what;
        std::string document;
    };
    // Find takes an address or a GUID through the same argument, so an address equal to another
    // entry's GUID would be ambiguous and is refused. The upper-case GUID has the right 32 digits,
    // so only its case is wrong. Paths that climb with ".." or start at the root would leave the
    // content folder. The misspelt "adress" shows that unknown members are refused and not
    // skipped.
    const Case cases[] = {
        {"not JSON", "{"},
        {"no version", R"({"assets": []})"},
        {"no assets", R"({"version": 1})"},
        {"unknown kind", Document(Entry("A", Guid(1), "Mesh", material))},
        {"short GUID", Document(Entry("A", "abc", "Material", material))},
        {"upper-case GUID", Document(Entry("A", "0123456789ABCDEF0123456789ABCDEF", "Material", material))},
        {"repeated address", Document(Entry("A", Guid(1), "Material", material) + "," +
                                      Entry("A", Guid(2), "Material", material))},
        {"repeated GUID", Document(Entry("A", Guid(1), "Material", material) + "," +
                                   Entry("B", Guid(1), "Material", material))},
        {"address is a GUID", Document(Entry("A", Guid(1), "Material", material) + "," +
                                       Entry(Guid(1), Guid(2), "Material", material))},
        {"parent folder", Document(Entry("A", Guid(1), "Material", R"("file": "../secret.json")"))},
        {"absolute file", Document(Entry("A", Guid(1), "Material", R"("file": "/etc/passwd")"))},
        {"file kind without file", Document(Entry("A", Guid(1), "Sprite", R"("builder": "A")"))},
        {"template without builder", Document(Entry("A", Guid(1), "Template", material))},
        {"unknown member", Document(Entry("A", Guid(1), "Material", material + R"(, "adress": "B")"))},
    };
    for (const auto& c : cases)
        EXPECT_THROW(AssetCatalog::Parse(c.document, "/content"), System::FormatException) << c.what;
}

TEST(AssetCatalogTest, CodeTemplatesRegisterTheirBuilder) {
    AssetCatalog catalog;
    // One call adds both the entry and its builder, so the template can be found by key and built.
    // A null builder is refused, and so is a second builder for an address that has one.
    catalog.AddTemplate("Pools/Bubble", Guid(3), [] { return GameObject::Create("Bubble"); });
    ASSERT_NE(catalog.Find(Guid(3)), nullptr);
    EXPECT_NE(catalog.FindBuilder("Pools/Bubble"), nullptr);
    EXPECT_THROW(catalog.AddTemplate("Pools/Other", Guid(4), nullptr), System::ArgumentException);
    EXPECT_THROW(catalog.RegisterBuilder("Pools/Bubble", [] { return GameObject::Create(); }),
                 System::ArgumentException);
}

// The app's own catalogue: every file it names is there and decodes.
TEST(AssetCatalogTest, TheAppCatalogueIsSound) {
    // The environment variable wins. Without it the root is three folders above this source file's
    // own, from platform/engine/tests up to the folder that holds assets.
    const char* sourceDir = std::getenv("MOOBLE_SOURCE_DIR");
    const std::filesystem::path root = sourceDir ? std::filesystem::path(sourceDir)
                                                 : std::filesystem::path(__FILE__).parent_path() / "../../..";
    auto catalog = AssetCatalog::Load(root / "assets" / "catalog.json");
    Engine::Testing::VirtualLoop loop;
    FileAssetSource source;
    for (const auto& entry : catalog.Entries()) {
        if (entry.kind == AssetKind::Template) continue;  // builders are the app's, registered at start
        auto load = source.Load(AssetLocation{entry, catalog.PathOf(entry), nullptr});
        // Each entry is loaded and finished on its own, so a failure is reported under its address
        // and the loop goes on to the next. The message after the check is built only when the
        // check fails.
        loop.RunFrame();
        EXPECT_EQ(load.Status(), Async::TaskStatus::Succeeded)
            << entry.address << ": " << AssetsTest::FailureOf(load);
    }
}

}  // namespace
