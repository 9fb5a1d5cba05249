/*
 * Converts single values to and from JSON through one static interface, Name, Write and Read,
 * which the compiler picks by the value's type. Plain values convert on the spot, while classes
 * and enumerations look up their registration by typeid at run time, so registration has to come
 * first. Optionals, enumerations and shared pointers pass on to the codec or registry entry of the
 * type they hold, with the same context. Several read methods go on to use the value after a
 * failed check was reported, so Fail and FailKind must not return.
 */
#pragma once
// How each kind of C++ value is named, written and read. Codec<T> is specialised per kind; the
// primary template serves the registered classes.
#include <concepts>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/datetime.h"
#include "json/detail/type_info.h"
#include "json/guid.h"
#include "json/iso_date_time.h"
#include "json/type_names.h"

namespace Json::Detail {

// A registered class, held by value: its "$type" must name exactly this class.
template <class T>
struct Codec {
    // Types without a codec of their own land here; a raw pointer or a char stops the build, while
    // an unregistered class passes and is looked up only at run time.
    static_assert(std::is_class_v<T>,
                  "this type cannot be saved: register a class or use a supported standard type");
    static const std::string& Name() { return RequireClass(typeid(T)).Name; }
    static void Write(const T& value, WriteContext& context, Value& out) {
        // The static type T is used, so a derived object passed by reference is written as a T,
        // without its own members.
        WriteObject(RequireClass(typeid(T)), &value, context, out);
    }
    static void Read(const Value& in, ReadContext& context, T& out) {
        ReadExact(RequireClass(typeid(T)), in, context, &out);
    }
};

template <>
struct Codec<bool> {
    static const std::string& Name() {
        // Built on the first call and kept for the rest of the run, so the returned reference
        // stays valid.
        static const std::string name(TypeNames::Boolean);
        return name;
    }
    static void Write(bool value, WriteContext&, Value& out) { out = value; }
    static void Read(const Value& in, ReadContext& context, bool& out) {
        if (!in.is_boolean()) context.FailKind(Name(), in);
        out = in.get<bool>();
    }
};

// Character types are integral in C++, but are left out here and so fail to compile instead of
// being saved as numbers. signed char and unsigned char stay in, as they are the usual 8-bit
// integers.
template <class T>
concept SavedInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                       !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
                       !std::is_same_v<T, char32_t> && !std::is_same_v<T, wchar_t>;

template <SavedInteger T>
constexpr std::string_view IntegerTypeName() {
    // Size and sign decide, not the C++ name: on a platform where long has 8 bytes, long and long
    // long share one name.
    if constexpr (std::is_signed_v<T>) {
        if constexpr (sizeof(T) == 1) return TypeNames::SByte;
        if constexpr (sizeof(T) == 2) return TypeNames::Int16;
        if constexpr (sizeof(T) == 4) return TypeNames::Int32;
        if constexpr (sizeof(T) == 8) return TypeNames::Int64;
    } else {
        if constexpr (sizeof(T) == 1) return TypeNames::Byte;
        if constexpr (sizeof(T) == 2) return TypeNames::UInt16;
        if constexpr (sizeof(T) == 4) return TypeNames::UInt32;
        if constexpr (sizeof(T) == 8) return TypeNames::UInt64;
    }
}

template <SavedInteger T>
struct Codec<T> {
    static const std::string& Name() {
        static const std::string name(IntegerTypeName<T>());
        return name;
    }
    static void Write(T value, WriteContext&, Value& out) {
        // Widened by sign, so a uint64_t above the int64_t maximum keeps its value.
        if constexpr (std::is_signed_v<T>)
            out = static_cast<std::int64_t>(value);
        else
            out = static_cast<std::uint64_t>(value);
    }
    static void Read(const Value& in, ReadContext& context, T& out) {
        // The casts narrow a wider result, so they rely on the helpers keeping to the limits
        // passed in, such as -128 and 127 for int8_t.
        if constexpr (std::is_signed_v<T>)
            out = static_cast<T>(ReadSigned(in, context, Name(), std::numeric_limits<T>::min(),
                                            std::numeric_limits<T>::max()));
        else
            out = static_cast<T>(ReadUnsigned(in, context, Name(), std::numeric_limits<T>::max()));
    }
};

template <>
struct Codec<float> {
    static const std::string& Name() {
        static const std::string name(TypeNames::Single);
        return name;
    }
    static void Write(float value, WriteContext&, Value& out) { out = WriteSingle(value); }
    static void Read(const Value& in, ReadContext& context, float& out) {
        out = ReadSingle(in, context, Name());
    }
};

template <>
struct Codec<double> {
    static const std::string& Name() {
        static const std::string name(TypeNames::Double);
        return name;
    }
    static void Write(double value, WriteContext&, Value& out) { out = WriteDouble(value); }
    static void Read(const Value& in, ReadContext& context, double& out) {
        out = ReadDouble(in, context, Name());
    }
};

template <>
struct Codec<std::string> {
    static const std::string& Name() {
        static const std::string name(TypeNames::String);
        return name;
    }
    static void Write(const std::string& value, WriteContext&, Value& out) { out = value; }
    static void Read(const Value& in, ReadContext& context, std::string& out) {
        if (!in.is_string()) context.FailKind(Name(), in);
        out = in.get_ref<const std::string&>();
    }
};

template <>
struct Codec<System::DateTime> {
    static const std::string& Name() {
        static const std::string name(TypeNames::DateTime);
        return name;
    }
    static void Write(const System::DateTime& value, WriteContext&, Value& out) { out = value.ToIsoString(); }
    static void Read(const Value& in, ReadContext& context, System::DateTime& out) {
        if (!in.is_string()) context.FailKind(Name(), in);
        auto value = TryParseIsoDateTime(in.get_ref<const std::string&>());
        if (!value)
            context.Fail("'" + in.get_ref<const std::string&>().substr(0, 64) + "' is no valid '" + Name() +
                         "'");
        out = *value;
    }
};

template <>
struct Codec<System::Guid> {
    static const std::string& Name() {
        static const std::string name(TypeNames::Guid);
        return name;
    }
    static void Write(const System::Guid& value, WriteContext&, Value& out) { out = value.ToString(); }
    static void Read(const Value& in, ReadContext& context, System::Guid& out) {
        if (!in.is_string()) context.FailKind(Name(), in);
        auto value = System::Guid::TryParse(in.get_ref<const std::string&>());
        if (!value)
            context.Fail("'" + in.get_ref<const std::string&>().substr(0, 64) + "' is no valid '" + Name() +
                         "'");
        out = *value;
    }
};

// Enumerations are written as their integer value and read from it or from a member name.
template <class E>
requires std::is_enum_v<E>
struct Codec<E> {
    using Underlying = std::underlying_type_t<E>;
    static const std::string& Name() { return RequireEnum(typeid(E)).Name; }
    static void Write(E value, WriteContext& context, Value& out) {
        // A value goes out whether or not it has a member name. An enumeration over char does not
        // compile, because char has no codec.
        Codec<Underlying>::Write(static_cast<Underlying>(value), context, out);
    }
    static void Read(const Value& in, ReadContext& context, E& out) {
        if (in.is_string()) {
            out = static_cast<E>(EnumValueByName(typeid(E), in.get_ref<const std::string&>(), context));
            return;
        }
        // The number must fit the underlying type but is not compared with the members, so 7 is
        // taken by an int enumeration that has no 7.
        Underlying value{};
        Codec<Underlying>::Read(in, context, value);
        out = static_cast<E>(value);
    }
};

// A shared object of a registered class or of any registered class derived from it; null when
// absent. Reading creates the class that "$type" names.
template <class T>
struct Codec<std::shared_ptr<T>> {
    static_assert(std::is_class_v<T> && !std::is_const_v<T>, "shared values must be of a registered class");
    // The pointer leaves no trace in the name: a list of shared T and a list of T are named alike.
    static const std::string& Name() { return Codec<T>::Name(); }
    static void Write(const std::shared_ptr<T>& value, WriteContext& context, Value& out) {
        if (!value) {
            out = nullptr;
        } else if constexpr (std::is_polymorphic_v<T>) {
            // typeid gives the class of the object itself, and the cast to void gives the start of
            // that whole object. value.get() could point into the middle of it when T is not its
            // first base, and the address has to match the class passed along.
            WriteObject(RequireClass(typeid(*value)), dynamic_cast<const void*>(value.get()), context, out);
        } else {
            Codec<T>::Write(*value, context, out);
        }
    }
    static void Read(const Value& in, ReadContext& context, std::shared_ptr<T>& out) {
        if (in.is_null()) {
            out = nullptr;
            return;
        }
        Created created = ReadPolymorphic(in, context, typeid(T));
        // Shares ownership with Owner while pointing at Target, so the object is destroyed the way
        // Owner was set up to do it. A cast from void adjusts nothing: Target must already be the
        // address of the T part.
        out = std::shared_ptr<T>(std::move(created.Owner), static_cast<T*>(created.Target));
    }
};

// Nullable: JSON null when empty. Value types are named System.Nullable`1 as a type argument.
template <class T>
struct Codec<std::optional<T>> {
    static const std::string& Name() {
        // Only these value types get the nullable wrapper name; an optional string or registered
        // class keeps the name of the plain type.
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, System::DateTime> ||
                      std::is_same_v<T, System::Guid>) {
            static const std::string name =
                GenericTypeName(TypeNames::Nullable, {Codec<T>::Name()}, Modules::CoreLibrary);
            return name;
        } else {
            return Codec<T>::Name();
        }
    }
    static void Write(const std::optional<T>& value, WriteContext& context, Value& out) {
        if (value)
            Codec<T>::Write(*value, context, out);
        else
            out = nullptr;
    }
    static void Read(const Value& in, ReadContext& context, std::optional<T>& out) {
        if (in.is_null()) {
            out.reset();
            return;
        }
        // Read into a local first, so that a failure leaves out as it was.
        T value{};
        Codec<T>::Read(in, context, value);
        out = std::move(value);
    }
};

}  // namespace Json::Detail
