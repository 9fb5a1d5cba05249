/*
 * Generates the whole content set into a temporary folder and checks the written files rather than
 * the code that made them. The fixture runs the generator once per suite and parses the index, and
 * the tests then read that shared output without changing it. Two tests walk the index to load the
 * files by kind and to resolve the addresses that items name, while another loads the entries of
 * the catalogue through the asset source. The determinism test generates a second set for
 * comparison, and the ambient loop test works on clips built in memory.
 */
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "engine/animation/animator_controller.h"
#include "engine/assets/asset_catalog.h"
#include "engine/assets/asset_source.h"
#include "engine/assets/material_document.h"
#include "engine/assets/model.h"
#include "engine/audio/wav.h"
#include "engine/rendering/png.h"
#include "engine/testing/temp_dir.h"
#include "engine/testing/virtual_loop.h"
#include "json/value.h"
#include "pet_content/content.h"
#include "pet_content/output.h"
#include "pet_content/sounds.h"

using namespace PetContent;

namespace {

// Binary mode keeps the bytes as stored, which the byte comparison needs. A file that can't be
// opened yields an empty string, not an error, so the failure shows up in whatever parses or
// compares the result.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file below `folder`, relative, with its bytes.
std::map<std::string, std::string> Files(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] = Read(entry.path());
    return files;
}

// Whatever the model holds must be consistent: counts, indices and joints in range, targets named.
::testing::AssertionResult SoundModel(const std::filesystem::path& file) {
    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    std::string error, warning;
    if (!loader.LoadBinaryFromFile(&model, &error, &warning, file.string()))
        return ::testing::AssertionFailure() << file << ": " << error;
    if (model.meshes.empty()) return ::testing::AssertionFailure() << file << " has no mesh";
    // Adds the view's and the accessor's offsets to the start of the buffer. No stride is applied,
    // so callers may only index tightly packed float data.
    auto floats = [&](int accessor) {
        const auto& a = model.accessors[accessor];
        const auto& view = model.bufferViews[a.bufferView];
        return reinterpret_cast<const float*>(model.buffers[view.buffer].data.data() + view.byteOffset +
                                              a.byteOffset);
    };
    for (const auto& mesh : model.meshes) {
        // Stays zero when the mesh has no name list, so such a mesh passes only if its primitives
        // have no morph targets.
        std::size_t targetNames = 0;
        if (mesh.extras.Has("targetNames")) targetNames = mesh.extras.Get("targetNames").ArrayLen();
        for (const auto& primitive : mesh.primitives) {
            const auto& positions = model.accessors[primitive.attributes.at("POSITION")];
            for (const auto& [name, accessor] : primitive.attributes)
                if (model.accessors[accessor].count != positions.count)
                    return ::testing::AssertionFailure()
                           << file << " " << mesh.name << " " << name << " count";
            const auto& indices = model.accessors[primitive.indices];
            const auto& view = model.bufferViews[indices.bufferView];
            // Indices are read as 32-bit values from the first buffer at the start of their view,
            // so this check depends on the writer keeping that layout.
            const auto* index =
                reinterpret_cast<const std::uint32_t*>(model.buffers[0].data.data() + view.byteOffset);
            // The vertex count itself is already out of range: with 24 vertices the highest valid
            // index is 23.
            for (std::size_t i = 0; i < indices.count; ++i)
                if (index[i] >= positions.count)
                    return ::testing::AssertionFailure() << file << " index " << i;
            if (indices.count % 3 != 0) return ::testing::AssertionFailure() << file << " not triangles";
            if (primitive.targets.size() != targetNames)
                return ::testing::AssertionFailure() << file << " " << mesh.name << " targets unnamed";
            const float* normal = floats(primitive.attributes.at("NORMAL"));
            for (std::size_t v = 0; v < positions.count; ++v) {
                // Normals are packed three floats to a vertex, so vertex 2 uses floats 6, 7 and 8.
                // A length of 0.9995 passes the tolerance below and 0.998 does not.
                const float length =
                    std::sqrt(normal[3 * v] * normal[3 * v] + normal[3 * v + 1] * normal[3 * v + 1] +
                              normal[3 * v + 2] * normal[3 * v + 2]);
                if (std::fabs(length - 1) > 1e-3f)
                    return ::testing::AssertionFailure() << file << " normal " << v;
            }
        }
    }
    // A negative skin means the node has none, so it is tested before the cast to an unsigned
    // type.
    for (const auto& node : model.nodes)
        if (node.skin >= 0 && static_cast<std::size_t>(node.skin) >= model.skins.size())
            return ::testing::AssertionFailure() << file << " skin";
    for (const auto& material : model.materials)
        if (!material.extras.Has("shader"))
            return ::testing::AssertionFailure() << file << " material without shader";
    return ::testing::AssertionSuccess();
}

// Generation happens once for the suite, so the folder and index are static and shared. Tests must
// treat both as read-only, or the result of one would depend on which ran before it.
class ContentTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder = new StorageTesting::TempDir();
        // Must come before the index is read, since this call writes it.
        Generate(folder->Path());
        index = new Json::Value(Json::Parse(Read(folder->Path() / kIndexFile)));
    }
    static void TearDownTestSuite() {
        delete index;
        delete folder;
    }
    static StorageTesting::TempDir* folder;
    static Json::Value* index;
};

StorageTesting::TempDir* ContentTest::folder = nullptr;
Json::Value* ContentTest::index = nullptr;

TEST_F(ContentTest, TheSameBytesOnEveryRun) {
    StorageTesting::TempDir again;
    Generate(again.Path());
    const auto first = Files(folder->Path()), second = Files(again.Path());
    // Equal counts, together with finding each first-run name in the second run below, prove that
    // both runs wrote the same set of names. The assertion stops the test early when the counts
    // differ.
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) EXPECT_TRUE(second.at(name) == bytes) << name << " differs";
}

TEST_F(ContentTest, EveryFileIsListedOnceAndLoads) {
    std::set<std::string> listed, addresses, guids;
    for (const auto& entry : (*index)["assets"]) {
        const std::string file = entry["file"], kind = entry["kind"], address = entry["address"];
        // The second member of the insert result is false for a value already in the set, which is
        // how a repeated file, address or guid is caught.
        EXPECT_TRUE(listed.insert(file).second) << file;
        EXPECT_TRUE(addresses.insert(address).second) << address;
        EXPECT_TRUE(guids.insert(entry["guid"].get<std::string>()).second) << address;
        const auto path = folder->Path() / file;
        SCOPED_TRACE(file);
        if (kind == "Model") {
            EXPECT_TRUE(SoundModel(path));
            EXPECT_NO_THROW(Engine::Gltf::Load(path));
        } else if (kind == "Material") {
            EXPECT_NO_THROW(Engine::ParseMaterialDocument(Read(path), address));
        } else if (kind == "Texture") {
            EXPECT_GT(Engine::Png::Read(path).Width(), 0);
        } else if (kind == "AudioClip") {
            EXPECT_GT(Engine::Audio::Wav::Load(path)->Samples(), 0);
        } else if (kind == "AnimatorController") {
            EXPECT_NO_THROW(Engine::AnimatorController::Load(path.string()));
        } else {
            // The last branch also catches unknown kinds: anything other than a text asset fails
            // here.
            EXPECT_EQ(kind, "TextAsset");
            EXPECT_NO_THROW(Json::Parse(Read(path)));
        }
    }
    // The loop above goes from index to disk; this one goes from disk to index and finds files
    // written but never listed. The index and the catalogue are exempt.
    for (const auto& [name, bytes] : Files(folder->Path()))
        if (name != kIndexFile && name != kCatalogFile) {
            EXPECT_TRUE(listed.count(name)) << name << " is not listed";
        }
}

// Every file is in a catalogue the asset system loads by address.
TEST_F(ContentTest, TheCatalogueLoadsEveryFileByAddress) {
    const auto catalog = Engine::AssetCatalog::Load(folder->Path() / kCatalogFile);
    Engine::Testing::VirtualLoop loop;
    Engine::FileAssetSource source;
    int models = 0;
    for (const auto& entry : catalog.Entries()) {
        models += entry.kind == Engine::AssetKind::Model;
        auto load = source.Load(Engine::AssetLocation{entry, catalog.PathOf(entry), nullptr});
        // A load may need the loop to run before it completes, so it gets up to three frames. One
        // still pending after that fails the status check.
        for (int frame = 0; frame < 3 && load.Status() == Async::TaskStatus::Pending; ++frame)
            loop.RunFrame();
        EXPECT_EQ(load.Status(), Async::TaskStatus::Succeeded) << entry.address;
    }
    EXPECT_NE(catalog.Find("Pet/Model"), nullptr);
    EXPECT_NE(catalog.Find("Rooms/Room"), nullptr);
    EXPECT_NE(catalog.Find("Pet/Body/BubbleGumPink"), nullptr);
    EXPECT_EQ(catalog.Entries().size(), (*index)["assets"].size());
    EXPECT_EQ(catalog.Find("Pet/Animator/Face")->kind, Engine::AssetKind::AnimatorController);
    EXPECT_GT(models, 30);
}

TEST_F(ContentTest, EveryItemHasItsAssetsAndEveryPartAtLeastTwoLooks) {
    std::set<std::string> addresses;
    for (const auto& entry : (*index)["assets"]) addresses.insert(entry["address"].get<std::string>());
    const auto items = Json::Parse(Read(folder->Path() / "pet/items.json"));
    std::map<std::string, int> looks;
    std::set<std::string> ids;
    for (const auto& item : items["items"]) {
        // A part seen for the first time starts at zero, so the count needs no setup.
        ++looks[item["customizationType"].get<std::string>()];
        EXPECT_TRUE(ids.insert(item["_id"].get<std::string>()).second) << item["_id"];
        int references = 0;
        for (const auto& [key, value] : item.items()) {
            if (key.find("Reference") == std::string::npos && key.find("Material") == std::string::npos)
                continue;
            // Values that aren't strings, such as null, name no asset and don't count as
            // references.
            if (!value.is_string()) continue;
            ++references;
            EXPECT_TRUE(addresses.count(value.get<std::string>())) << item["_id"] << " names " << value;
        }
        EXPECT_GT(references, 0) << item["_id"];
    }
    // Looking up a part that no item uses inserts a zero, so a missing part fails the check as
    // well.
    for (const char* part : {"Body", "EyeLine", "Brows", "Nose", "Hat", "Teeth", "Eyes", "Lips", "Accessory",
                             "Chin", "Hair", "Mustache", "Beard"})
        EXPECT_GE(looks[part], 2) << part;
}

TEST_F(ContentTest, AmbientLoopsMeetThemselvesWithoutAClick) {
    for (const char* room : {"Room", "MakeupRoom", "DressRoom", "FinalRoom"}) {
        const auto clip = AmbientLoop(room);
        std::vector<float> samples(static_cast<std::size_t>(clip->Samples()));
        ASSERT_TRUE(clip->GetData(samples, 0));
        // The largest jump between neighbours is the yardstick for the seam. For samples 0, 0.3,
        // 0.1, 0.2 it is 0.3, and the wrap from 0.2 back to 0 is within it.
        float largestStep = 0;
        for (std::size_t i = 1; i < samples.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(samples[i] - samples[i - 1]));
        // Wrapping from the end to the start is no bigger a step than the sound takes anyway.
        EXPECT_LE(std::fabs(samples.front() - samples.back()), largestStep) << room;
        // A silent clip would pass the seam check with zero against zero, so the sound must also
        // move.
        EXPECT_GT(largestStep, 0.001f) << room;
    }
}

}  // namespace
