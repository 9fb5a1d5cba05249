#pragma once
// Reading the configuration service's document by its presence rules: a required member must be
// there, numbers, booleans and arrays must not be null, a null text reads as "". Every breach
// throws VarrelDocumentException naming the member, which makes the activation fail.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/exceptions.h"
#include "json/value.h"

namespace QuilloSdk::Varrel {

class VarrelDocumentException : public System::FormatException {
  public:
    using System::FormatException::FormatException;
};

namespace Document {

// The object itself; throws when `value` is no object.
const Json::Value& RequireObject(const Json::Value& value, std::string_view what);
const Json::Value& RequireObjectMember(const Json::Value& object, std::string_view name);
const Json::Value& RequireArray(const Json::Value& object, std::string_view name);
// An array, or none for null; throws when absent or of another kind.
const Json::Value* RequireArrayOrNull(const Json::Value& object, std::string_view name);
// A whole number within 32 bits.
std::int32_t RequireInt32(const Json::Value& object, std::string_view name);
bool RequireBool(const Json::Value& object, std::string_view name);
// Any number, read as a 32-bit float.
float RequireFloat(const Json::Value& object, std::string_view name);
// Any number as a 32-bit float, 0 for null.
float RequireFloatOrNull(const Json::Value& object, std::string_view name);
std::string RequireText(const Json::Value& object, std::string_view name);
// The member as it is, or none when absent.
std::optional<Json::Value> OptionalValue(const Json::Value& object, std::string_view name);

}  // namespace Document
}  // namespace QuilloSdk::Varrel
