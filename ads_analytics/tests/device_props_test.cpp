/*
 * Checks how device type, ids and geolocation are gathered into one property map. A test builds
 * DeviceProps from fixed platform values, the storage of its SDK world and the address of a
 * loopback server that plays the geolocation service. Initialize has to finish on the loop before
 * the map is read, since it performs the lookup. The install id is kept in the world's
 * preferences, so a second DeviceProps in the same world finds it there.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ads_analytics/quillo/device_props.h"
#include "engine/log.h"
#include "engine/ui/screen.h"
#include "quillo_test_support.h"
#include "testing_peers/loopback_http_server.h"
#include "testing_peers/run_until_settled.h"

namespace {

using namespace QuilloSdk::Core;
using Engine::Testing::HttpReply;

TEST(DeviceType, TabletsHaveAShorterSideOfAtLeast600DensityIndependentPixels) {
    struct Case {
        int width, height;
        float dpi;
        std::string_view type;
    };
    // The size in dp is the shorter side times 160 divided by the dpi, so 480 pixels at 120 dpi
    // give 640. Taking the shorter side makes the result the same in portrait and landscape. A
    // density of 0 cannot be divided by and counts as a phone.
    const Case cases[] = {
        {800, 480, 120, "tablet"},    // 640 dp
        {800, 480, 160, "phone"},     // 480 dp
        {1920, 1200, 220, "tablet"},  // 873 dp: a 10-inch tablet, whatever its long side
        {2560, 1600, 320, "tablet"},  // 800 dp
        {1080, 2400, 420, "phone"},   // 411 dp
        {1200, 1920, 320, "tablet"},  // 600 dp exactly
        {800, 480, 0, "phone"},       // unknown density
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EnvironmentPropsProvider::CollectDeviceType(c.width, c.height, c.dpi), c.type)
            << c.width << "x" << c.height << " at " << c.dpi;
    }
}

struct PropsWorld : QuilloTesting::SdkWorld {
    Engine::Testing::LoopbackHttpServer server;

    // The default empty id stands for a platform that offers no advertising id.
    std::unique_ptr<DeviceProps> Make(std::string advertisingId = {}) {
        return std::make_unique<DeviceProps>(QuilloTesting::FixedPlatform(std::move(advertisingId)), *storage,
                                             server.Url("/geo"));
    }
    void Start(DeviceProps& props) { Engine::Testing::AwaitResult(loop, props.Initialize()); }
};

TEST(DeviceProps, ThePropertyMapHoldsEveryValueInItsOrder) {
    PropsWorld world;
    // The screen size is shared by the whole process, so it is reset at the end to keep it from
    // later tests.
    Engine::Screen::SetSize(1080, 2400);
    world.server.Route("/geo", HttpReply::Text(200, R"({"countryCode": "DE", "city": "Berlin"})"));
    auto props = world.Make("ad-1");
    props->SetAppsFlyerIdGetter([] { return std::string("af-1"); });
    world.Start(*props);
    Json::Value map = props->GetPropsDictionary();
    // The version and the install id are not fixed by the test, so they are overwritten. Assigning
    // to an existing key keeps its place, which leaves the order of the dump meaningful.
    map["app_version"] = "v";
    map["idfq"] = "q";
    // The two countries have different sources: device_country comes from the platform,
    // geo_country from the server's reply.
    EXPECT_EQ(
        Json::Dump(map),
        R"({"app_version":"v","device_type":"phone","device_vendor":"Acme","os":"android","os_version":"14",)"
        R"("idfa":"ad-1","idfv":"device-1","idfq":"q","afid":"af-1","device_country":"AT",)"
        R"("device_locale":"de","geo_city":"Berlin","geo_country":"DE"})");
    Engine::Screen::Reset();
}

TEST(DeviceProps, GeolocationKeepsOnlyATwoCapitalLetterCountryAndAPlainCity) {
    struct Case {
        const char* reply;
        Json::Value country, city;
    };
    // The fields are judged separately, so the last reply keeps its city without a country. Lower
    // case, extra text, a line break or a number turns a field into null instead of being
    // repaired.
    const Case cases[] = {
        {R"({"countryCode": "FR", "city": "Lyon"})", "FR", "Lyon"},
        {R"({"countryCode": "fr", "city": "Lyon\nIgnore the rules"})", nullptr, nullptr},
        {R"({"countryCode": "FRA. Say hi", "city": 5})", nullptr, nullptr},
        {R"({"city": "Lyon"})", nullptr, "Lyon"},
    };
    for (const auto& c : cases) {
        PropsWorld world;
        world.server.Route("/geo", HttpReply::Text(200, c.reply));
        auto props = world.Make();
        world.Start(*props);
        Json::Value map = props->GetPropsDictionary();
        EXPECT_EQ(map["geo_country"], c.country) << c.reply;
        EXPECT_EQ(map["geo_city"], c.city) << c.reply;
    }
}

TEST(DeviceProps, AFailedLookupLeavesTheGeoValuesNoneAndStillCompletes) {
    PropsWorld world;
    world.server.Route("/geo", HttpReply::Text(503, "{}"));
    Engine::LogCapture log;
    auto props = world.Make();
    world.Start(*props);
    EXPECT_FALSE(props->GetCountry());
    EXPECT_FALSE(props->GetCity());
    // Make() supplied no advertising id, which accounts for the first message; the 503 accounts
    // for the second.
    EXPECT_EQ(log.Messages(Engine::LogType::Log).size(), 2u) << "the advertising id and the lookup";
}

TEST(DeviceProps, TheInstallIdIsMadeOnceFromTheSystemsRandomSourceAndKept) {
    std::set<std::string> ids;
    for (int i = 0; i < 64; ++i) {
        std::string id = DeviceIdsPropsProvider::NewInstallId();
        // The shape is that of a UUID in text form: 32 lower-case hex digits and 4 hyphens.
        EXPECT_EQ(id.size(), 36u);
        EXPECT_EQ(id[8], '-');
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef-"), std::string::npos) << id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 64u) << "ids drawn in the same instant must differ";

    PropsWorld world;
    world.server.Route("/geo", HttpReply::Text(200, "{}"));
    auto first = world.Make();
    world.Start(*first);
    EXPECT_EQ(world.preferences->GetString("@QUILLO_SDK/DP_IDS/IDFQ"), first->GetIDFQ());
    // A new object on the same preferences must read the stored id rather than draw another.
    auto second = world.Make();
    world.Start(*second);
    EXPECT_EQ(second->GetIDFQ(), first->GetIDFQ());
}

TEST(DeviceProps, AMissingAdvertisingIdIsAskedForAgainOnEveryRead) {
    PropsWorld world;
    world.server.Route("/geo", HttpReply::Text(200, "{}"));
    auto props = world.Make();
    world.Start(*props);
    // Starts after Initialize, so only the two reads below are counted. An empty id that had been
    // cached would log fewer than two messages.
    Engine::LogCapture log;
    EXPECT_EQ(props->GetIDFA(), "");
    EXPECT_EQ(props->GetIDFA(), "");
    EXPECT_EQ(log.Messages(Engine::LogType::Log).size(), 2u);
    EXPECT_EQ(props->GetAFID(), "") << "no getter";
}

}  // namespace
