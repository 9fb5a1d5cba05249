#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/testing/temp_dir.h"
#include "json/value.h"
#include "stand_ins/remote_config_settings.h"
#include "stand_ins/stand_in_server.h"

namespace {

const std::string kBase(StandIns::RemoteConfigBasePath);
const httplib::Headers kBearer{{"Authorization", "Bearer sdk-token"}};

class RemoteConfigServerTest : public ::testing::Test {
  protected:
    StorageTesting::TempDir dir;
    // Port 0 lets the system choose; the client below reads the chosen port, so the server has to
    // be declared first.
    StandIns::StandInServer server{dir.Path(), 0, {.geolocation = {"FR", "Lyon"}}};
    httplib::Client client{"127.0.0.1", server.Port()};
};

TEST_F(RemoteConfigServerTest, ServesTheSampleThenTheEditedDocumentFromTheDataFolder) {
    auto sample = client.Get(kBase + "/config", kBearer);
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->status, 200);
    const Json::Value document = Json::Parse(sample->body);
    // Compared as parsed values, so whitespace doesn't matter.
    EXPECT_EQ(document, Json::Parse(StandIns::SampleRemoteConfigDocument()));
    EXPECT_FALSE(document["remote_config"]["conditions"].empty());
    EXPECT_FALSE(document["experiments"].empty());
    const auto file = dir.Path() / StandIns::RemoteConfigFileName;
    // The keyword struct is needed because the function stat has the same name and would hide the
    // type.
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask keeps the permission bits only: the owner may read and write, and no one else has
    // access.
    EXPECT_EQ(info.st_mode & 0777, 0600);

    // Rewritten while the server runs, and the next call must already show it, so the document
    // can't be cached from the first one.
    std::ofstream(file, std::ios::trunc)
        << R"({"remote_config": {"parameters": [], "conditions": []}, "experiments": []})";
    EXPECT_EQ(Json::Parse(client.Get(kBase + "/config", kBearer)->body)["experiments"], Json::Value::array());
    // A file broken by an edit gives a 500 rather than the sample or the last good document.
    std::ofstream(file, std::ios::trunc) << "[1, 2";
    EXPECT_EQ(client.Get(kBase + "/config", kBearer)->status, 500);
}

TEST_F(RemoteConfigServerTest, KeepsEveryReportedVariant) {
    // One report with two variants. The null idfa is accepted.
    const std::string report = Json::Dump(Json::Value{
        {"idfa", nullptr},
        {"idfv", "v"},
        {"idfq", "q-1"},
        {"variants",
         {{{"experiment_id", 1}, {"variant_id", 2}}, {{"experiment_id", 4}, {"variant_id", 9}}}}});
    auto posted = client.Post(kBase + "/experiment-variant", kBearer, report, "application/json");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 200);
    EXPECT_EQ(Json::Parse(posted->body), Json::Value::object());
    const Json::Value reports =
        Json::Parse(client.Get(kBase + "/experiment-variant", kBearer)->body)["reports"];
    // The report is flattened into one entry per variant, in the order sent, with idfq repeated in
    // each. The other two identifiers are not returned.
    EXPECT_EQ(reports, (Json::Value{{{"idfq", "q-1"}, {"experiment_id", 1}, {"variant_id", 2}},
                                    {{"idfq", "q-1"}, {"experiment_id", 4}, {"variant_id", 9}}}));
}

TEST_F(RemoteConfigServerTest, RefusesCallsWithoutABearerAndReportsOfAnotherShape) {
    EXPECT_EQ(client.Get(kBase + "/config")->status, 401);
    // The scheme alone is not enough: a bearer with an empty token counts as none.
    EXPECT_EQ(client.Get(kBase + "/config", {{"Authorization", "Bearer "}})->status, 401);
    EXPECT_EQ(client.Post(kBase + "/experiment-variant", "{}", "application/json")->status, 401);
    // In the third body the experiment_id is the string "1", and a number in quotes is refused
    // like any other wrong shape.
    for (const char* body :
         {"{}", "[]", R"({"idfq": "q", "variants": [{"experiment_id": "1", "variant_id": 2}]})", "not json"})
        EXPECT_EQ(client.Post(kBase + "/experiment-variant", kBearer, body, "application/json")->status, 400)
            << body;
}

TEST_F(RemoteConfigServerTest, GeolocationAnswersTheSettingsCountryAndCity) {
    auto geo = client.Get(std::string(StandIns::GeolocationPath));
    ASSERT_TRUE(geo);
    // The expected values are the ones given to the server in the fixture.
    EXPECT_EQ(Json::Parse(geo->body), (Json::Value{{"countryCode", "FR"}, {"city", "Lyon"}}));
}

}  // namespace
