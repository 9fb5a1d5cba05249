#pragma once
// Type names as they appear in "$type": the full name (namespace, dot, type; a nested type
// after "+"; a generic type with a backtick, its arity and its bracketed arguments), a comma,
// a blank and the module that defines the type.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Json {

namespace Modules {
inline constexpr std::string_view CoreLibrary = "mscorlib";           // built-in types, List, Dictionary
inline constexpr std::string_view SystemLibrary = "System";           // Queue
inline constexpr std::string_view SystemCoreLibrary = "System.Core";  // HashSet
inline constexpr std::string_view App = "Assembly-CSharp";            // the app's own types
}  // namespace Modules

namespace TypeNames {
inline constexpr std::string_view Boolean = "System.Boolean, mscorlib";
inline constexpr std::string_view SByte = "System.SByte, mscorlib";
inline constexpr std::string_view Byte = "System.Byte, mscorlib";
inline constexpr std::string_view Int16 = "System.Int16, mscorlib";
inline constexpr std::string_view UInt16 = "System.UInt16, mscorlib";
inline constexpr std::string_view Int32 = "System.Int32, mscorlib";
inline constexpr std::string_view UInt32 = "System.UInt32, mscorlib";
inline constexpr std::string_view Int64 = "System.Int64, mscorlib";
inline constexpr std::string_view UInt64 = "System.UInt64, mscorlib";
inline constexpr std::string_view Single = "System.Single, mscorlib";
inline constexpr std::string_view Double = "System.Double, mscorlib";
inline constexpr std::string_view String = "System.String, mscorlib";
inline constexpr std::string_view DateTime = "System.DateTime, mscorlib";
inline constexpr std::string_view Guid = "System.Guid, mscorlib";
// Generic definitions with their modules.
inline constexpr std::string_view List = "System.Collections.Generic.List`1";
inline constexpr std::string_view Queue = "System.Collections.Generic.Queue`1";
inline constexpr std::string_view HashSet = "System.Collections.Generic.HashSet`1";
inline constexpr std::string_view Dictionary = "System.Collections.Generic.Dictionary`2";
inline constexpr std::string_view Nullable = "System.Nullable`1";
}  // namespace TypeNames

// "Namespace.Declaring+Nested" from the namespace and the chain of declaring types.
std::string FullName(std::string_view nameSpace, std::initializer_list<std::string_view> nesting);

// "FullName, Module".
std::string TypeName(std::string_view fullName, std::string_view module);

// "Definition`N[[Argument1],[Argument2]], Module". A definition without a backtick gets "`N"
// appended; one with backticks (a generic type nested in a generic type) must have arities that
// add up to the number of arguments. Throws System::ArgumentException otherwise.
std::string GenericTypeName(std::string_view definition, const std::vector<std::string>& arguments,
                            std::string_view module);

// "Element[], ElementModule" for the array of the named element type.
std::string ArrayTypeName(std::string_view elementTypeName);

}  // namespace Json
