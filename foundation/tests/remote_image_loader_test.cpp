// Images by web address, cached on the device, against a loopback server.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/exceptions.h"
#include "engine/rendering/png.h"
#include "engine/storage/memory_preferences.h"
#include "engine/testing/temp_dir.h"
#include "engine/testing/virtual_loop.h"
#include "foundation/utils/remote_image/remote_image_loader.h"
#include "testing_peers/loopback_http_server.h"
#include "testing_peers/run_until_settled.h"

namespace {

using Engine::Testing::HttpReply;
using Utils::RemoteImageLoader;

std::string PngBody(int side, Engine::Color32 colour) {
    auto bytes = Engine::Png::Encode(Engine::PixelBuffer(side, side, colour));
    return {bytes.begin(), bytes.end()};
}

// The image is one pixel high, so only its width can break the side limit while its byte size
// stays small.
std::string WidePng(int width) {
    auto bytes = Engine::Png::Encode(Engine::PixelBuffer(width, 1, {9, 9, 9, 255}));
    return {bytes.begin(), bytes.end()};
}

class RemoteImageLoaderTest : public ::testing::Test {
  protected:
    // A loader made later shares the folder and preferences with the first one, so it starts from
    // the same cached state and differs only in its budget.
    std::shared_ptr<RemoteImageLoader> MakeLoader(std::uintmax_t budget = RemoteImageLoader::kMaxCacheBytes) {
        return std::make_shared<RemoteImageLoader>(folder.Path() / "images", preferences, budget);
    }

    // Drives the loop until the task has completed, so callers can read its status or result
    // straight away. A failed download is returned as well, and its exception comes out of
    // GetResult.
    Async::Task<std::shared_ptr<Engine::Texture2D>> Get(const std::string& path) {
        auto task = loader->GetTexture(server.Url(path));
        Engine::Testing::RunUntilSettled(loop, [&] { return task.IsCompleted(); });
        return task;
    }

    // The iterator throws when the images folder does not exist, so the folder must be there even
    // after failed downloads alone. Its order is unspecified, which is why callers compare one
    // name or just the count.
    std::vector<std::string> CachedFiles() const {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(folder.Path() / "images"))
            names.push_back(item.path().filename().string());
        return names;
    }

    Engine::Testing::VirtualLoop loop;
    Engine::Testing::LoopbackHttpServer server;
    StorageTesting::TempDir folder;
    std::shared_ptr<Engine::MemoryPreferences> preferences = std::make_shared<Engine::MemoryPreferences>();
    // Members are initialised in the order they are declared, and MakeLoader reads folder and
    // preferences, so both must stand above this line.
    std::shared_ptr<RemoteImageLoader> loader = MakeLoader();
};

TEST_F(RemoteImageLoaderTest, NamesByHexSha256) {
    EXPECT_EQ(RemoteImageLoader::GetHash("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(RemoteImageLoaderTest, TheSecondRequestIsServedFromTheDevice) {
    server.Route("/pet.png", HttpReply{.status = 200, .body = PngBody(4, {10, 200, 30, 255})});

    auto first = Get("/pet.png");
    auto second = Get("/pet.png");

    EXPECT_EQ(server.RequestCount(), 1u);
    // One hash of the full address serves as both the file name and the preference key, and the
    // preference holds 1 while the file is cached.
    std::string key = RemoteImageLoader::GetHash(server.Url("/pet.png"));
    EXPECT_EQ(CachedFiles(), std::vector<std::string>{key});
    EXPECT_EQ(preferences->GetInt(key), 1);
    ASSERT_EQ(second.GetResult()->Width(), 4);
    EXPECT_EQ(second.GetResult()->Pixels().Get(2, 2), (Engine::Color32{10, 200, 30, 255}));
}

TEST_F(RemoteImageLoaderTest, ARefusedDownloadFailsAndLeavesNoTrace) {
    struct Case {
        const char* what;
        HttpReply reply;
    };
    std::string valid = PngBody(2, {1, 2, 3, 255});
    // The short body keeps 40 bytes of a PNG, whose signature and header chunk take 33, so the
    // header is whole and the picture data is not. The last body starts with a valid image and
    // exceeds the byte limit by exactly that image's size.
    const std::vector<Case> cases = {
        {"not found", HttpReply::Text(404, "gone")},
        {"not an image", HttpReply::Text(200, "<html>hello</html>")},
        {"cut short", HttpReply{.status = 200, .body = valid.substr(0, 40)}},
        {"too wide", HttpReply{.status = 200, .body = WidePng(RemoteImageLoader::kMaxImageSide + 1)}},
        {"too many bytes",
         HttpReply{.status = 200, .body = valid + std::string(RemoteImageLoader::kMaxImageBytes, 'x')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one address, so a trace left by one of them would also disturb the next.
        server.Route("/bad.png", c.reply);
        auto task = Get("/bad.png");
        EXPECT_THROW(task.GetResult(), System::Exception);
        EXPECT_FALSE(loader->ImageCached(server.Url("/bad.png")));
        EXPECT_TRUE(CachedFiles().empty());
    }
}

TEST_F(RemoteImageLoaderTest, TheCacheStaysWithinItsBudgetDroppingTheLeastRecentlyUsed) {
    std::string body = PngBody(16, {200, 100, 50, 255});
    std::uintmax_t onePng = Engine::Png::Encode(Engine::PixelBuffer(16, 16, {200, 100, 50, 255})).size();
    // There is room for two of these equal files, so the third download must push one out.
    loader = MakeLoader(onePng * 2);
    for (const char* path : {"/a.png", "/b.png", "/c.png"})
        server.Route(path, HttpReply{.status = 200, .body = body});

    (void)Get("/a.png");
    (void)Get("/b.png");
    auto aFile = folder.Path() / "images" / RemoteImageLoader::GetHash(server.Url("/a.png"));
    // The order of use is set through the file times: a goes back two hours and b one, so a is the
    // oldest when c arrives. Without this, files written moments apart might carry equal times.
    std::filesystem::last_write_time(aFile, std::filesystem::last_write_time(aFile) - std::chrono::hours(2));
    auto bFile = folder.Path() / "images" / RemoteImageLoader::GetHash(server.Url("/b.png"));
    std::filesystem::last_write_time(bFile, std::filesystem::last_write_time(bFile) - std::chrono::hours(1));
    (void)Get("/c.png");

    EXPECT_EQ(CachedFiles().size(), 2u);
    EXPECT_FALSE(loader->ImageCached(server.Url("/a.png")));
    EXPECT_TRUE(loader->ImageCached(server.Url("/b.png")));
    EXPECT_TRUE(Get("/a.png").Status() == Async::TaskStatus::Succeeded);
    // One request each for a, b and c, and a fourth because a had been dropped.
    EXPECT_EQ(server.RequestCount(), 4u);
}

TEST_F(RemoteImageLoaderTest, ALostCachedFileFailsOnceThenDownloadsAgain) {
    server.Route("/pet.png", HttpReply{.status = 200, .body = PngBody(4, {1, 2, 3, 255})});
    (void)Get("/pet.png");
    // Only the file goes; the preference entry stays, so the loader still takes the image for
    // cached.
    std::filesystem::remove(folder.Path() / "images" / RemoteImageLoader::GetHash(server.Url("/pet.png")));

    EXPECT_THROW(Get("/pet.png").GetResult(), System::Exception);
    EXPECT_TRUE(Get("/pet.png").Status() == Async::TaskStatus::Succeeded);
    // The first and the last Get reached the server. The one between failed on the lost file
    // without a request, and that failure cleared the way for a new download.
    EXPECT_EQ(server.RequestCount(), 2u);
}

}  // namespace
