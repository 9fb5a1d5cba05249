/*
 * Reads typed members out of a configuration document and throws VarrelDocumentException, naming
 * the member, when one is missing or of the wrong kind. The Require functions look the member up
 * through Member and check its kind through Expect. Some accept null and turn it into an empty
 * result. Those that return references or pointers point into the document, which must outlive
 * them.
 */
#include "ads_analytics/varrel/document_reader.h"

#include <utility>

namespace QuilloSdk::Varrel::Document {
namespace {

[[noreturn]] void Fail(std::string_view name, std::string_view problem) {
    throw VarrelDocumentException("The configuration member \"" + std::string(name) + "\" " +
                                  std::string(problem));
}

const Json::Value& Member(const Json::Value& object, std::string_view name) {
    // Checked first so that a wrong parent is reported as such and not as a missing member.
    if (!object.is_object()) Fail(name, "sits in something that is no object");
    auto found = object.find(name);
    if (found == object.end()) Fail(name, "is missing");
    return *found;
}

void Expect(bool fits, std::string_view name, const Json::Value& value, std::string_view kind) {
    // The message is put together on failure, so a fitting value costs no string building.
    if (!fits) Fail(name, "is " + std::string(Json::KindName(value)) + ", not " + std::string(kind));
}

}  // namespace

const Json::Value& RequireObject(const Json::Value& value, std::string_view what) {
    Expect(value.is_object(), what, value, "an object");
    return value;
}

const Json::Value& RequireObjectMember(const Json::Value& object, std::string_view name) {
    return RequireObject(Member(object, name), name);
}

const Json::Value& RequireArray(const Json::Value& object, std::string_view name) {
    const Json::Value& value = Member(object, name);
    Expect(value.is_array(), name, value, "an array");
    return value;
}

const Json::Value* RequireArrayOrNull(const Json::Value& object, std::string_view name) {
    const Json::Value& value = Member(object, name);
    // Null is a permitted value here and gives nullptr; a missing member has already thrown.
    if (value.is_null()) return nullptr;
    Expect(value.is_array(), name, value, "an array");
    return &value;
}

std::int32_t RequireInt32(const Json::Value& object, std::string_view name) {
    const Json::Value& value = Member(object, name);
    // Unsigned values need their own branch because is_number_integer is true for them too. Read
    // as signed, 18446744073709551615 would become -1 and pass the range check.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (std::in_range<std::int32_t>(number)) return static_cast<std::int32_t>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (std::in_range<std::int32_t>(number)) return static_cast<std::int32_t>(number);
    }
    // Reached by numbers out of range, such as 3000000000, by fractions such as 3.0 and by other
    // kinds. It throws, so the return below just satisfies the signature.
    Expect(false, name, value, "a 32-bit integer");
    return 0;
}

bool RequireBool(const Json::Value& object, std::string_view name) {
    const Json::Value& value = Member(object, name);
    Expect(value.is_boolean(), name, value, "a boolean");
    return value.get<bool>();
}

float RequireFloat(const Json::Value& object, std::string_view name) {
    const Json::Value& value = Member(object, name);
    Expect(value.is_number(), name, value, "a number");
    // Narrowing rounds to float precision: 16777217 becomes 16777216.
    return static_cast<float>(value.get<double>());
}

float RequireFloatOrNull(const Json::Value& object, std::string_view name) {
    // Null reads as 0, which a caller cannot tell from a real 0; a missing member still throws.
    if (Member(object, name).is_null()) return 0.0f;
    return RequireFloat(object, name);
}

std::string RequireText(const Json::Value& object, std::string_view name) {
    const Json::Value& value = Member(object, name);
    // Null reads as an empty text, so callers that need a name or an operator must handle the
    // empty case themselves.
    if (value.is_null()) return {};
    Expect(value.is_string(), name, value, "a text");
    return value.get<std::string>();
}

std::optional<Json::Value> OptionalValue(const Json::Value& object, std::string_view name) {
    if (!object.is_object()) Fail(name, "sits in something that is no object");
    auto found = object.find(name);
    // A missing member gives nullopt, while one present with null gives an optional holding a null
    // value. The value returned is a copy, independent of the document.
    if (found == object.end()) return std::nullopt;
    return *found;
}

}  // namespace QuilloSdk::Varrel::Document
