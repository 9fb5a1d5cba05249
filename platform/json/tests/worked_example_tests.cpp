// A device whose only package "DEMO/STARS" holds the integer 3, saved once at 15:04:05.1234567
// local time three hours east of UTC.
#include <gtest/gtest.h>

#include "engine/wall_clock.h"
#include "json/typed_serializer.h"

namespace Services::SavingService {
// The struct repeats the name of its namespace and holds the container as a nested type, matching
// the "Services.SavingService.SavingService+SaveContainer" part of the stored type name.
struct SavingService {
    template <class T>
    struct SaveContainer {
        T Item{};
    };
};
}  // namespace Services::SavingService

namespace {

using Container = Services::SavingService::SavingService::SaveContainer<int>;

// Gives each test the registered container type and a stopped clock, the two things the expected
// text depends on besides the data itself.
class WorkedExample : public ::testing::Test {
  protected:
    // Runs before each test, so within one process the same type is registered repeatedly. The
    // name parts combine to the $type text in DeviceCopy: "+" before the nested type, "`1" for one
    // type argument, then the argument with its own assembly.
    void SetUp() override {
        Json::TypeRegistry::Register<Container>(
            Json::GenericTypeName(
                Json::FullName("Services.SavingService", {"SavingService", "SaveContainer"}),
                {Json::TypeNameOf<int>()}, Json::Modules::App))
            .Member("Item", &Container::Item);
        // The clock is set in UTC with the offset given separately: 12:04:05 plus three hours
        // shows as 15:04:05. The added 1234567 ticks of 100 ns are the fraction .1234567.
        Engine::WallClock::SetForTests(System::DateTime(2024, 9, 13, 12, 4, 5, 0, System::DateTimeKind::Utc)
                                           .Add(System::TimeSpan(1234567)),
                                       System::TimeSpan::FromHours(3));
    }
    // The clock is shared by the whole process; without the reset, later tests would still see
    // this fixed time.
    void TearDown() override { Engine::WallClock::Reset(); }

    Json::TypedSerializer serializer;
};

// The package is stored as a string that itself contains JSON, not as a nested object, hence the
// escaped quotes inside it.
constexpr const char* DeviceCopy =
    R"({"AppVersion":"1.4.0","UpdateTime":"2024-09-13T15:04:05.1234567+03:00","DEMO/STARS":"{\"$type\":\"Services.SavingService.SavingService+SaveContainer`1[[System.Int32, mscorlib]], Assembly-CSharp\",\"Item\":3}"})";

TEST_F(WorkedExample, DeviceCopyByteForByte) {
    // Members are written in the order they are assigned here, so reordering these lines changes
    // the bytes.
    Json::Value profile = Json::Value::object();
    profile["AppVersion"] = "1.4.0";
    profile["UpdateTime"] = serializer.ToValue(System::DateTime::Now());
    profile["DEMO/STARS"] = serializer.ToText(Container{3});
    EXPECT_EQ(Json::Dump(profile), DeviceCopy);
    // Indenting affects the outer document only. The package is already a finished string and
    // keeps its compact form.
    EXPECT_EQ(Json::Dump(profile, Json::Format::Indented),
              "{\n"
              "  \"AppVersion\": \"1.4.0\",\n"
              "  \"UpdateTime\": \"2024-09-13T15:04:05.1234567+03:00\",\n"
              "  \"DEMO/STARS\": "
              "\"{\\\"$type\\\":\\\"Services.SavingService.SavingService+SaveContainer`1[[System.Int32, "
              "mscorlib]], Assembly-CSharp\\\",\\\"Item\\\":3}\"\n"
              "}");
}

TEST_F(WorkedExample, ReadsBack) {
    const Json::Value profile = Json::Parse(DeviceCopy);
    // Two parses are needed: the first yields the package as a string, the second reads the
    // container from it.
    const auto container = serializer.FromText<Container>(profile["DEMO/STARS"].get<std::string>());
    EXPECT_EQ(container.Item, 3);
    const auto saved = serializer.FromValue<System::DateTime>(profile["UpdateTime"]);
    EXPECT_EQ(saved, System::DateTime::Now());
    // The written offset +03:00 is read back as local time, not as UTC.
    EXPECT_EQ(saved.Kind(), System::DateTimeKind::Local);
    // A package of another value type does not fit.
    using Other = Services::SavingService::SavingService::SaveContainer<std::string>;
    // Registered under the same base name, so the stored $type differs from the expected one only
    // in its type argument: System.Int32 against that of std::string.
    Json::TypeRegistry::Register<Other>(
        Json::GenericTypeName("Services.SavingService.SavingService+SaveContainer",
                              {Json::TypeNameOf<std::string>()}, Json::Modules::App))
        .Member("Item", &Other::Item);
    EXPECT_THROW(serializer.FromText<Other>(profile["DEMO/STARS"].get<std::string>()),
                 Json::TypeMismatchException);
}

}  // namespace
