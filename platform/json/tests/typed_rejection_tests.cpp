/*
 * Checks that input which does not fit is refused with the right kind of exception and a message
 * that says what is wrong and often where. The cases that read text are rows of a table: each row
 * carries a function that reads its text as a chosen type, and one loop runs them and compares
 * exception kind and message. Separate tests cover documents that skip the text parser and objects
 * that must not be written. They rely on the Demo types being registered first.
 */
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "json_testing/test_types.h"

namespace {

using ::testing::HasSubstr;

// One value for each exception class the loop below catches: a value that does not fit its type, a
// size or depth limit, and text that cannot be parsed.
enum class Error { TypeMismatch, Limit, Parse };

// A row of the table: passing text to read has to throw the exception that error stands for.
struct Rejection {
    const char* name;
    // Hides the target type, so that rows for different types fit in one array.
    std::function<void(const Json::TypedSerializer&, const std::string&)> read;
    std::string text;
    Error error;
    // Matched as a substring, so a row can give just the part that matters to it, such as the
    // path.
    const char* message;
};

// Binds the type to read into a function with a common signature. The result is dropped, because a
// row passes only if FromText throws.
template <class T>
std::function<void(const Json::TypedSerializer&, const std::string&)> As() {
    return [](const Json::TypedSerializer& serializer, const std::string& text) {
        serializer.FromText<T>(text);
    };
}

// Opens depth arrays and closes them again: Nested(2) gives [[]]. The brackets balance, so the
// parser has no syntax error to report before the depth limit.
std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(TypedReading, RejectsWhatDoesNotFitWithClearErrors) {
    Demo::RegisterTypes();
    using TaskPtr = std::shared_ptr<Demo::Task>;
    // Several numbers sit just past a boundary. 2147483648 is one more than the largest int, and
    // 1e19 exceeds the largest int64, about 9.22e18. -3.4028235677973366e38 lies halfway between
    // the lowest float and -2^128, and the tie rounds to infinity; 1e400 overflows even a double,
    // so parsing already fails. Nested(100) inside an object makes 101 levels against 64, and the
    // 9 MiB string exceeds 8 MiB. -0.5 read as unsigned is refused as a fraction, not for its
    // sign. Paths start with $ for the root, so $.rewards[1] is the second reward.
    const Rejection cases[] = {
        {"unknown type", As<TaskPtr>(), R"({"$type":"Demo.Nope, Assembly-CSharp"})", Error::TypeMismatch,
         "Unknown type 'Demo.Nope, Assembly-CSharp' where 'Demo.Task, Assembly-CSharp' is expected (at $)"},
        {"type of another hierarchy", As<TaskPtr>(), R"({"$type":"Demo.Reward, Assembly-CSharp"})",
         Error::TypeMismatch,
         "Type 'Demo.Reward, Assembly-CSharp' does not fit 'Demo.Task, Assembly-CSharp' (at $)"},
        {"base where a subclass is asked", As<std::shared_ptr<Demo::OrderTask>>(),
         R"({"$type":"Demo.Task, Assembly-CSharp"})", Error::TypeMismatch,
         "Type 'Demo.Task, Assembly-CSharp' does not fit 'Demo.OrderTask, Assembly-CSharp'"},
        {"subclass into a plain value", As<Demo::Task>(), R"({"$type":"Demo.OrderTask, Assembly-CSharp"})",
         Error::TypeMismatch,
         "Type 'Demo.OrderTask, Assembly-CSharp' does not fit 'Demo.Task, Assembly-CSharp'"},
        {"unknown type of a value", As<Demo::Reward>(), R"({"$type":"Evil.Payload, Evil"})",
         Error::TypeMismatch,
         "Unknown type 'Evil.Payload, Evil' where 'Demo.Reward, Assembly-CSharp' is expected"},
        {"list of another element type", As<std::vector<int>>(),
         R"({"$type":"System.Collections.Generic.List`1[[System.String, mscorlib]], mscorlib","$values":[]})",
         Error::TypeMismatch,
         "Type 'System.Collections.Generic.List`1[[System.String, mscorlib]], mscorlib' does not fit "
         "'System.Collections.Generic.List`1[[System.Int32, mscorlib]], mscorlib'"},
        {"abstract type", As<std::shared_ptr<Demo::Shape>>(), R"({"$type":"Demo.Shape, Assembly-CSharp"})",
         Error::TypeMismatch, "Type 'Demo.Shape, Assembly-CSharp' is abstract and cannot be created"},
        {"$type not text", As<Demo::Reward>(), R"({"$type":5})", Error::TypeMismatch,
         "\"$type\" must be a string, found a JSON number (at $.$type)"},
        {"wrong type deep inside", As<Demo::Rewards>(),
         R"({"rewards":[{"type":1},{"$type":"Demo.Task, Assembly-CSharp"}]})", Error::TypeMismatch,
         "(at $.rewards[1])"},
        {"too deep", As<Demo::Node>(), R"({"Children":)" + Nested(100) + "}", Error::Limit,
         "JSON text nests deeper than 64 levels"},
        {"too large", As<std::string>(), "\"" + std::string(9 * 1024 * 1024, 'x') + "\"", Error::Limit,
         "exceeds the limit of 8388608 bytes"},
        {"truncated", As<Demo::Reward>(), R"({"$type":"Demo.Reward, Assembly-CSharp","type":)", Error::Parse,
         "unexpected end of input"},
        {"no JSON", As<int>(), "three", Error::Parse, "Invalid JSON"},
        {"text for a number", As<Demo::Reward>(), R"({"type":"3"})", Error::TypeMismatch,
         "Cannot read 'System.Int32, mscorlib' from a JSON string (at $.type)"},
        {"negative fraction for unsigned", As<std::uint64_t>(), "-0.5", Error::TypeMismatch,
         "is not an integer"},
        {"fraction for an integer", As<int>(), "3.5", Error::TypeMismatch,
         "Value 3.5 is not an integer of 'System.Int32, mscorlib'"},
        {"integer out of range", As<int>(), "2147483648", Error::TypeMismatch,
         "Value 2147483648 is out of range for 'System.Int32, mscorlib'"},
        {"negative for unsigned", As<std::uint32_t>(), "-1", Error::TypeMismatch,
         "out of range for 'System.UInt32, mscorlib'"},
        {"byte out of range", As<std::uint8_t>(), "300", Error::TypeMismatch,
         "out of range for 'System.Byte, mscorlib'"},
        {"huge float for an integer", As<std::int64_t>(), "1e19", Error::TypeMismatch,
         "Value 1e+19 is out of range for 'System.Int64"},
        {"float out of range", As<float>(), "1e39", Error::TypeMismatch,
         "out of range for 'System.Single, mscorlib'"},
        {"float rounding to infinity", As<float>(), "-3.4028235677973366e38", Error::TypeMismatch,
         "Value -3.4028235677973366e+38 is out of range for 'System.Single, mscorlib'"},
        {"number overflow", As<double>(), "1e400", Error::Parse, "number overflow"},
        {"number for a boolean", As<bool>(), "1", Error::TypeMismatch,
         "Cannot read 'System.Boolean, mscorlib' from a JSON number"},
        {"null for a number", As<int>(), "null", Error::TypeMismatch, "from a JSON null"},
        {"number for text", As<std::string>(), "5", Error::TypeMismatch,
         "Cannot read 'System.String, mscorlib'"},
        {"bad date-time", As<System::DateTime>(), R"("yesterday")", Error::TypeMismatch,
         "'yesterday' is no valid 'System.DateTime, mscorlib'"},
        {"bad GUID", As<System::Guid>(), R"("0f8fad5b")", Error::TypeMismatch,
         "is no valid 'System.Guid, mscorlib'"},
        {"no such member", As<Demo::Tier>(), R"("Impossible")", Error::TypeMismatch,
         "'Impossible' is no member of 'Demo.Tier, Assembly-CSharp'"},
        {"number for a list", As<std::vector<int>>(), "5", Error::TypeMismatch, "from a JSON number"},
        {"list without values", As<std::vector<int>>(),
         R"({"$type":"System.Collections.Generic.List`1[[System.Int32, mscorlib]], mscorlib"})",
         Error::TypeMismatch, "Missing \"$values\""},
        {"list element of the wrong kind", As<std::vector<int>>(), R"([1,2,"three"])", Error::TypeMismatch,
         "(at $[2])"},
        {"wrapped element of the wrong kind", As<std::deque<int>>(), R"({"$values":[true]})",
         Error::TypeMismatch, "(at $.$values[0])"},
        {"array of the wrong length", As<std::array<int, 3>>(), "[1,2]", Error::TypeMismatch,
         "Expected 3 elements of 'System.Int32[], mscorlib', found 2"},
        {"array for a dictionary", As<std::map<std::string, int>>(), "[]", Error::TypeMismatch,
         "from a JSON array"},
        {"key of the wrong kind", As<std::map<int, int>>(), R"({"x1":1})", Error::TypeMismatch,
         "Key 'x1' is no 'System.Int32, mscorlib' (at $.x1)"},
        {"enumeration key with no member", As<std::map<Demo::Tier, int>>(), R"({"Legendary":1})",
         Error::TypeMismatch, "'Legendary' is no member of 'Demo.Tier, Assembly-CSharp' (at $.Legendary)"},
        {"array for a class", As<Demo::Reward>(), "[]", Error::TypeMismatch,
         "Cannot read 'Demo.Reward, Assembly-CSharp' from a JSON array"},
        {"text for a shared class", As<TaskPtr>(), R"("Demo.Task")", Error::TypeMismatch,
         "from a JSON string"},
    };
    // The messages about 64 levels and 8388608 bytes depend on the default limits used here.
    const Json::TypedSerializer serializer;
    for (const Rejection& c : cases) {
        // Names the row in a failure report, since the rows share the same assertions.
        SCOPED_TRACE(c.name);
        try {
            c.read(serializer, c.text);
            // Reached only if the read throws nothing. An exception of a class not listed below
            // escapes the loop and fails the test before the remaining rows run.
            ADD_FAILURE() << "accepted";
        } catch (const Json::TypeMismatchException& e) {
            // The catch clause shows which kind arrived; comparing it with c.error fails a row
            // that was refused for the wrong reason, and what() is printed to show that reason.
            EXPECT_EQ(c.error, Error::TypeMismatch) << e.what();
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        } catch (const Json::LimitException& e) {
            EXPECT_EQ(c.error, Error::Limit) << e.what();
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        } catch (const Json::ParseException& e) {
            EXPECT_EQ(c.error, Error::Parse) << e.what();
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

TEST(TypedReading, LimitsDepthOfDocumentsBuiltInMemory) {
    Demo::RegisterTypes();
    Json::Value value = Json::Value::object();
    // Each pass wraps the value in an array and an object, adding two levels, so 40 passes around
    // the first empty object give 81 levels, well past 32. The old value is copied into the new
    // one before the assignment replaces it.
    for (int i = 0; i < 40; ++i) value = Json::Value{{"Children", Json::Value::array({value})}};
    const Json::TypedSerializer serializer(Json::Limits{.MaxDepth = 32});
    try {
        // FromValue gets no text to parse, so the depth has to be counted while the value itself
        // is read. The message accordingly speaks of a JSON value, not of JSON text.
        serializer.FromValue<Demo::Node>(value);
        ADD_FAILURE() << "accepted";
    } catch (const Json::LimitException& e) {
        // Only the start of the path is compared; each level of Children adds a name and an index
        // to it.
        EXPECT_THAT(e.what(),
                    HasSubstr("JSON value nests deeper than 32 levels (at $.Children[0].Children[0]"));
    }
}

TEST(TypedWriting, RejectsWhatCannotBeReadBack) {
    Demo::RegisterTypes();
    const Json::TypedSerializer serializer;
    try {
        // The pointer's type, Task, is registered, but the class of the object is not. Writing it
        // under the name of its base would lose the class, so it has to be an error.
        serializer.ToText(std::shared_ptr<Demo::Task>(std::make_shared<Demo::Unregistered>()));
        ADD_FAILURE() << "wrote an unregistered class";
    } catch (const Json::SerializationException& e) {
        EXPECT_THAT(e.what(), HasSubstr("Demo::Unregistered is not registered for saving"));
    }
    // Dictionary keys become member names next to $type, so an entry with that key would be taken
    // for the type name on reading.
    EXPECT_THROW(serializer.ToText(std::map<std::string, int>{{"$type", 1}}), Json::SerializationException);

    // A reference cycle ends at the depth limit instead of overflowing the stack.
    auto node = std::make_shared<Demo::Node>();
    node->Children.push_back(node);
    EXPECT_THROW(serializer.ToText(node), Json::SerializationException);
    // The node owns itself through Children, so its reference count would never reach zero;
    // clearing the list breaks the cycle and lets it be freed.
    node->Children.clear();
}

}  // namespace
