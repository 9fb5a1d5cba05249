/*
 * Pins the type names that go into saved JSON and the rules for tying them to C++ types. The first
 * tests call the string builders directly, with good and malformed definitions; the next derives
 * names from C++ types, which needs the Demo types registered first; the last exercises the
 * registry itself. Generic names are built from the inside out: an argument's full name, module
 * included, goes in brackets inside the outer name. The registry is static state, so registrations
 * outlast the test that makes them.
 */
#include <deque>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "json/type_names.h"
#include "json_testing/test_types.h"

namespace {

TEST(TypeNames, FollowTheNamingScheme) {
    // A name is the definition, then a comma and the module. GenericTypeName adds a backtick and
    // the argument count unless the definition already carries them: List with one argument
    // becomes List`1, while Utils.Pool`1+Entry keeps its own count. FullName joins nested classes
    // with a plus sign and leaves out the dot when the namespace is empty. ArrayTypeName puts []
    // before the outer module, so commas inside brackets do not count: in List`1[[System.Int32,
    // mscorlib]], mscorlib the module starts after the last comma.
    const struct {
        std::string actual;
        const char* expected;
    } cases[] = {
        {Json::TypeName("Game.Tasks.GameTask", Json::Modules::App), "Game.Tasks.GameTask, Assembly-CSharp"},
        {Json::TypeName(Json::FullName("Services.SavingService", {"SavingService", "Container"}),
                        Json::Modules::App),
         "Services.SavingService.SavingService+Container, Assembly-CSharp"},
        {Json::TypeName(Json::FullName("", {"Global"}), Json::Modules::App), "Global, Assembly-CSharp"},
        {Json::GenericTypeName("System.Collections.Generic.List", {"System.Int32, mscorlib"},
                               Json::Modules::CoreLibrary),
         "System.Collections.Generic.List`1[[System.Int32, mscorlib]], mscorlib"},
        {Json::GenericTypeName(Json::TypeNames::Dictionary,
                               {"System.String, mscorlib", "System.Boolean, mscorlib"},
                               Json::Modules::CoreLibrary),
         "System.Collections.Generic.Dictionary`2[[System.String, mscorlib],[System.Boolean, mscorlib]], "
         "mscorlib"},
        // A nested generic type with a generic argument.
        {Json::GenericTypeName(
             Json::FullName("Services.SavingService", {"SavingService", "SaveContainer"}),
             {Json::GenericTypeName(Json::TypeNames::List, {"Game.Tasks.GameTask, Assembly-CSharp"},
                                    Json::Modules::CoreLibrary)},
             Json::Modules::App),
         "Services.SavingService.SavingService+SaveContainer`1[[System.Collections.Generic.List`1[[Game."
         "Tasks.GameTask, "
         "Assembly-CSharp]], mscorlib]], Assembly-CSharp"},
        // A type nested in a generic type takes its declaring type's arguments.
        {Json::GenericTypeName("Utils.Pool`1+Entry", {"System.String, mscorlib"}, Json::Modules::App),
         "Utils.Pool`1+Entry[[System.String, mscorlib]], Assembly-CSharp"},
        {Json::ArrayTypeName("System.Int32, mscorlib"), "System.Int32[], mscorlib"},
        {Json::ArrayTypeName("System.Collections.Generic.List`1[[System.Int32, mscorlib]], mscorlib"),
         "System.Collections.Generic.List`1[[System.Int32, mscorlib]][], mscorlib"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(TypeNames, RejectMalformedDefinitions) {
    // The count in the name has to agree with the arguments given: `2 promises two and gets one.
    EXPECT_THROW(Json::GenericTypeName("A.B`2", {"System.Int32, mscorlib"}, "M"), System::ArgumentException);
    // A generic name needs at least one argument.
    EXPECT_THROW(Json::GenericTypeName("A.B", {}, "M"), System::ArgumentException);
    // Without a comma there is no module to put the [] in front of.
    EXPECT_THROW(Json::ArrayTypeName("NoModule"), System::ArgumentException);
}

TEST(TypeNames, OfSavedTypes) {
    Demo::RegisterTypes();
    using Json::TypeNameOf;
    // Pointers add nothing to a name: shared_ptr<Task> is named like Task. An optional int becomes
    // Nullable`1, but an optional string stays System.String, since a .NET string can be null by
    // itself. Both std::array and Json::Array become arrays, and the length 3 is not part of the
    // name. The module follows the collection: Queue`1 is in System and HashSet`1 in System.Core,
    // while List`1 is in mscorlib.
    const struct {
        std::string actual;
        const char* expected;
    } cases[] = {
        {TypeNameOf<bool>(), "System.Boolean, mscorlib"},
        {TypeNameOf<int>(), "System.Int32, mscorlib"},
        {TypeNameOf<long long>(), "System.Int64, mscorlib"},
        {TypeNameOf<std::uint8_t>(), "System.Byte, mscorlib"},
        {TypeNameOf<float>(), "System.Single, mscorlib"},
        {TypeNameOf<double>(), "System.Double, mscorlib"},
        {TypeNameOf<std::string>(), "System.String, mscorlib"},
        {TypeNameOf<System::DateTime>(), "System.DateTime, mscorlib"},
        {TypeNameOf<System::Guid>(), "System.Guid, mscorlib"},
        {TypeNameOf<Demo::Tier>(), "Demo.Tier, Assembly-CSharp"},
        {TypeNameOf<Demo::Outer::Inner>(), "Demo.Outer+Inner, Assembly-CSharp"},
        {TypeNameOf<std::shared_ptr<Demo::Task>>(), "Demo.Task, Assembly-CSharp"},
        {TypeNameOf<Demo::Box<int>>(), "Demo.Holder+Box`1[[System.Int32, mscorlib]], Assembly-CSharp"},
        {TypeNameOf<std::vector<std::shared_ptr<Demo::Task>>>(),
         "System.Collections.Generic.List`1[[Demo.Task, Assembly-CSharp]], mscorlib"},
        {TypeNameOf<std::deque<Demo::Reward>>(),
         "System.Collections.Generic.Queue`1[[Demo.Reward, Assembly-CSharp]], System"},
        {TypeNameOf<std::set<std::string>>(),
         "System.Collections.Generic.HashSet`1[[System.String, mscorlib]], System.Core"},
        {TypeNameOf<Json::Array<Demo::Color>>(), "Demo.Color[], Demo.Graphics"},
        {TypeNameOf<std::array<int, 3>>(), "System.Int32[], mscorlib"},
        {TypeNameOf<std::map<Demo::Tier, std::vector<int>>>(),
         "System.Collections.Generic.Dictionary`2[[Demo.Tier, "
         "Assembly-CSharp],[System.Collections.Generic.List`1[["
         "System.Int32, mscorlib]], mscorlib]], mscorlib"},
        {TypeNameOf<std::optional<int>>(), "System.Nullable`1[[System.Int32, mscorlib]], mscorlib"},
        {TypeNameOf<std::optional<std::string>>(), "System.String, mscorlib"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
    // The failure comes from the element type: a list can be named only once its argument has a
    // name.
    EXPECT_THROW(TypeNameOf<std::vector<Demo::Unregistered>>(), Json::SerializationException);
}

TEST(TypeRegistry, KeepsNamesAndTypesOneToOne) {
    Demo::RegisterTypes();
    struct Other {};
    // The name already belongs to Demo::Task, so a new type cannot claim it.
    EXPECT_THROW(Json::TypeRegistry::Register<Other>("Demo.Task, Assembly-CSharp"),
                 System::ArgumentException);
    // The reverse case: Node already has a name and cannot get a second one.
    EXPECT_THROW(Json::TypeRegistry::Register<Demo::Node>("Demo.Renamed, Assembly-CSharp"),
                 System::ArgumentException);
    struct Twice {
        int A = 0;
    };
    auto builder = Json::TypeRegistry::Register<Twice>("Demo.Twice, Assembly-CSharp").Member("A", &Twice::A);
    EXPECT_THROW(builder.Member("A", &Twice::A), System::ArgumentException);
    // The type name is stored under $type, so a member called that would clash with it in the
    // written object.
    EXPECT_THROW(builder.Member("$type", &Twice::A), System::ArgumentException);
    // Registering again under the same name describes the type afresh.
    Json::TypeRegistry::Register<Twice>("Demo.Twice, Assembly-CSharp").Member("A", &Twice::A);
    // A single A in the text shows that the second description replaced the first and did not add
    // to it.
    EXPECT_EQ(Json::TypedSerializer().ToText(Twice{4}), R"({"$type":"Demo.Twice, Assembly-CSharp","A":4})");
}

}  // namespace
