/*
 * Extends the codecs to containers, with elements and mapped values handled by the codecs of their
 * own types, so that containers nest. Sequences share one write and one read function, and those
 * that can grow differ just in a traits type that names them and adds an element; maps share one
 * codec, with KeyCodec turning keys into member names and back. Depth guards are held while the
 * contents are processed, so nested levels add up. Reads fill a local container and move it out
 * last, so a failed read leaves the target unchanged.
 */
#pragma once
// Lists, queues, sets and arrays as {"$type", "$values"}; dictionaries as {"$type", entries...}
// with keys as text. Reading also takes a bare JSON array for a collection.
#include <array>
#include <charconv>
#include <deque>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "json/array.h"
#include "json/detail/codecs.h"
#include "json/ordered_dictionary.h"

namespace Json::Detail {

// Views the object as the plain sequence of pairs it derives from. Appending there skips the
// search for an equal key, so callers must keep keys distinct themselves, and the value must
// already be an object or get_ref throws.
inline Value::object_t::Container& MembersOf(Value& object) {
    return static_cast<Value::object_t::Container&>(object.get_ref<Value::object_t&>());
}

template <class Sequence>
void WriteSequence(const Sequence& values, const std::string& name, WriteContext& context, Value& out) {
    using Element = typename Sequence::value_type;
    // The object and the array inside it count as one level each, so a list of lists of numbers
    // takes four.
    WriteContext::DepthGuard wrapper(context);
    out = Value(Value::value_t::object);
    auto& members = MembersOf(out);
    members.emplace_back("$type", name);
    members.emplace_back("$values", Value(Value::value_t::array));
    // This reference stays good because nothing is added to members after it.
    auto& elements = members.back().second.get_ref<Value::array_t&>();
    WriteContext::DepthGuard array(context);
    elements.reserve(values.size());
    for (const auto& value : values) {
        elements.emplace_back();
        Codec<Element>::Write(value, context, elements.back());
    }
}

// Calls add(element) for each element read, in order.
template <class Element, class Add>
void ReadSequence(const Value& in, const std::string& name, ReadContext& context, Add&& add) {
    // A bare array is read from in itself; an object moves the pointer to its $values member.
    const Value* values = &in;
    // Optional because the bare form has no wrapper level, and declared out here so that it lasts
    // past the if block while the elements are read.
    std::optional<ReadContext::DepthGuard> wrapper;
    if (in.is_object()) {
        wrapper.emplace(context);
        CheckDeclaredType(in, name, context);
        values = FindMemberIgnoreCase(in, "$values");
        if (!values) context.Fail("Missing \"$values\" of '" + name + "'");
    }
    std::optional<ReadContext::PathScope> valuesScope;
    if (wrapper) valuesScope.emplace(context, std::string_view("$values"));
    // JSON null fails here too and is not read as an empty collection.
    if (!values->is_array()) context.FailKind(name, *values);
    ReadContext::DepthGuard array(context);
    std::size_t index = 0;
    for (const Value& element : values->get_ref<const Value::array_t&>()) {
        ReadContext::PathScope scope(context, index++);
        Element value{};
        Codec<Element>::Read(element, context, value);
        add(std::move(value));
    }
}

// The shared part of the sequence codecs; Traits gives the name and how elements are added.
template <class Sequence, class Traits>
struct SequenceCodec {
    using Element = typename Sequence::value_type;
    static const std::string& Name() {
        static const std::string name = Traits::MakeName(Codec<Element>::Name());
        return name;
    }
    static void Write(const Sequence& values, WriteContext& context, Value& out) {
        WriteSequence(values, Name(), context, out);
    }
    static void Read(const Value& in, ReadContext& context, Sequence& out) {
        // Elements already in out are replaced, not added to.
        Sequence values;
        ReadSequence<Element>(in, Name(), context,
                              [&](Element&& value) { Traits::Add(values, std::move(value)); });
        out = std::move(values);
    }
};

struct ListTraits {
    static std::string MakeName(const std::string& element) {
        return GenericTypeName(TypeNames::List, {element}, Modules::CoreLibrary);
    }
    template <class Sequence, class Element>
    static void Add(Sequence& values, Element&& value) {
        values.push_back(std::forward<Element>(value));
    }
};

// MakeName hides the base version while Add is inherited; the choice is made through the Traits
// type at compile time, as nothing here is virtual.
struct QueueTraits : ListTraits {
    static std::string MakeName(const std::string& element) {
        return GenericTypeName(TypeNames::Queue, {element}, Modules::SystemLibrary);
    }
};

struct ArrayTraits : ListTraits {
    static std::string MakeName(const std::string& element) { return ArrayTypeName(element); }
};

struct SetTraits {
    static std::string MakeName(const std::string& element) {
        return GenericTypeName(TypeNames::HashSet, {element}, Modules::SystemCoreLibrary);
    }
    template <class Sequence, class Element>
    static void Add(Sequence& values, Element&& value) {
        // A repeated element is dropped without an error, so a, b, a reads as two elements.
        values.insert(std::forward<Element>(value));
    }
};

template <class T, class A>
struct Codec<std::vector<T, A>> : SequenceCodec<std::vector<T, A>, ListTraits> {};
// Array derives from std::vector, but a specialisation for the base does not match a derived
// class, so it needs its own.
template <class T>
struct Codec<Array<T>> : SequenceCodec<Array<T>, ArrayTraits> {};
template <class T, class A>
struct Codec<std::deque<T, A>> : SequenceCodec<std::deque<T, A>, QueueTraits> {};
template <class T, class C, class A>
struct Codec<std::set<T, C, A>> : SequenceCodec<std::set<T, C, A>, SetTraits> {};
// Iteration order is unspecified, so equal sets can be written as different text.
template <class T, class H, class E, class A>
struct Codec<std::unordered_set<T, H, E, A>> : SequenceCodec<std::unordered_set<T, H, E, A>, SetTraits> {};

// A fixed-size array reads exactly its number of elements.
template <class T, std::size_t N>
struct Codec<std::array<T, N>> {
    static const std::string& Name() {
        // N is not part of the name, so the type name is the same as for an Array of T, and the
        // length is checked on reading.
        static const std::string name = ArrayTypeName(Codec<T>::Name());
        return name;
    }
    static void Write(const std::array<T, N>& values, WriteContext& context, Value& out) {
        WriteSequence(values, Name(), context, out);
    }
    static void Read(const Value& in, ReadContext& context, std::array<T, N>& out) {
        std::array<T, N> values{};
        std::size_t count = 0;
        ReadSequence<T>(in, Name(), context, [&](T&& value) {
            // Elements past N are counted but not stored: with N of 3 and five elements the first
            // three are kept and the message says that 5 were found.
            if (count < N) values[count] = std::move(value);
            ++count;
        });
        if (count != N)
            context.Fail("Expected " + std::to_string(N) + " elements of '" + Name() + "', found " +
                         std::to_string(count));
        out = std::move(values);
    }
};

// Dictionary keys as text: strings unchanged, integers in decimal, enumeration members by name
// (a value without a member by its number), GUIDs in their text form.
template <class K>
struct KeyCodec;

template <>
struct KeyCodec<std::string> {
    static std::string ToText(const std::string& key) { return key; }
    static std::string FromText(const std::string& text, ReadContext&) { return text; }
};

template <SavedInteger K>
struct KeyCodec<K> {
    static std::string ToText(K key) { return std::to_string(key); }
    static K FromText(const std::string& text, ReadContext& context) {
        K key{};
        // The whole text must be one number in range: 12a stops early, 300 overflows an 8-bit key,
        // and a leading space or plus sign is not accepted. 07 is taken and gives 7.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key);
        if (error != std::errc() || end != text.data() + text.size() || text.empty())
            context.Fail("Key '" + text.substr(0, 64) + "' is no '" + Codec<K>::Name() + "'");
        return key;
    }
};

template <class K>
requires std::is_enum_v<K>
struct KeyCodec<K> {
    static std::string ToText(K key) {
        const auto value = static_cast<std::int64_t>(key);
        if (const std::string* name = EnumName(typeid(K), value)) return *name;
        // Printed through the underlying type and not through value, so an unsigned number above
        // the int64_t maximum does not come out negative.
        return std::to_string(static_cast<std::underlying_type_t<K>>(key));
    }
    static K FromText(const std::string& text, ReadContext& context) {
        return static_cast<K>(EnumValueByName(typeid(K), text, context));
    }
};

template <>
struct KeyCodec<System::Guid> {
    static std::string ToText(const System::Guid& key) { return key.ToString(); }
    static System::Guid FromText(const std::string& text, ReadContext& context) {
        auto key = System::Guid::TryParse(text);
        if (!key)
            context.Fail("Key '" + text.substr(0, 64) + "' is no '" + Codec<System::Guid>::Name() + "'");
        return *key;
    }
};

// Works for a map type that offers key_type, mapped_type, size, iteration over pairs and
// insert_or_assign.
template <class Map>
struct DictionaryCodec {
    using Key = typename Map::key_type;
    using Mapped = typename Map::mapped_type;
    static const std::string& Name() {
        static const std::string name = GenericTypeName(
            TypeNames::Dictionary, {Codec<Key>::Name(), Codec<Mapped>::Name()}, Modules::CoreLibrary);
        return name;
    }
    static void Write(const Map& entries, WriteContext& context, Value& out) {
        WriteContext::DepthGuard depth(context);
        out = Value(Value::value_t::object);
        auto& members = MembersOf(out);
        members.reserve(entries.size() + 1);
        members.emplace_back("$type", Name());
        // Keys of a map are distinct and so are their texts, so members are appended unchecked.
        for (const auto& [key, value] : entries) {
            std::string text = KeyCodec<Key>::ToText(key);
            // Such a key would clash with the type entry, and Read would skip it as that entry.
            if (text == "$type") throw SerializationException("A dictionary key \"$type\" cannot be saved");
            members.emplace_back(std::move(text), Value());
            Codec<Mapped>::Write(value, context, members.back().second);
        }
    }
    static void Read(const Value& in, ReadContext& context, Map& out) {
        if (!in.is_object()) context.FailKind(Name(), in);
        ReadContext::DepthGuard depth(context);
        CheckDeclaredType(in, Name(), context);
        Map entries;
        for (const auto& [text, value] : in.get_ref<const Value::object_t&>()) {
            if (text == "$type") continue;
            ReadContext::PathScope scope(context, text);
            Key key = KeyCodec<Key>::FromText(text, context);
            Mapped mapped{};
            Codec<Mapped>::Read(value, context, mapped);
            // Different texts can give one key, as 7 and 07 do for an integer; the later entry
            // wins.
            entries.insert_or_assign(std::move(key), std::move(mapped));
        }
        out = std::move(entries);
    }
};

template <class K, class V, class C, class A>
struct Codec<std::map<K, V, C, A>> : DictionaryCodec<std::map<K, V, C, A>> {};
template <class K, class V, class H, class E, class A>
struct Codec<std::unordered_map<K, V, H, E, A>> : DictionaryCodec<std::unordered_map<K, V, H, E, A>> {};
template <class K, class V, class H, class E>
struct Codec<OrderedDictionary<K, V, H, E>> : DictionaryCodec<OrderedDictionary<K, V, H, E>> {};

}  // namespace Json::Detail
