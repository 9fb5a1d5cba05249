#pragma once
// The closed registry of saved types. Each saved class or enumeration registers its type name
// and its members once, at start-up, before anything is written or read:
//
//   Json::TypeRegistry::Register<Game::GameTask>("Game.Tasks.GameTask, Assembly-CSharp")
//       .Member("_stepsCount", &Game::GameTask::_stepsCount)
//       .Property("IsClaimed", &Game::GameTask::IsClaimed, &Game::GameTask::SetIsClaimed);
//   Json::TypeRegistry::Register<Game::OrderTask>("Game.Tasks.OrderTask, Assembly-CSharp")
//       .Base<Game::GameTask>()
//       .Member("_orderId", &Game::OrderTask::_orderId);
//   Json::TypeRegistry::Register<Game::GameTaskTier>("Game.Tasks.GameTaskTier, Assembly-CSharp")
//       .Value("Easy", Game::GameTaskTier::Easy);
//
// Reading creates only registered classes. Registering a type again with the same name starts
// its description afresh.
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>

#include "json/detail/collection_codecs.h"

namespace Json {

template <class T>
class ClassBuilder {
  public:
    explicit ClassBuilder(Detail::ClassInfo& info) : _info(info) {}

    // A data member, of T or of a base of T.
    template <class C, class M>
    requires std::is_member_object_pointer_v<M C::*> && std::is_base_of_v<C, T> ClassBuilder& Member(
        std::string name, M C::*field) {
        Add(
            std::move(name),
            [field](const void* object, Detail::WriteContext& context, Value& out) {
                Detail::Codec<std::remove_cv_t<M>>::Write(static_cast<const T*>(object)->*field, context,
                                                          out);
            },
            [field](void* object, const Value& in, Detail::ReadContext& context) {
                Detail::Codec<M>::Read(in, context, static_cast<T*>(object)->*field);
            });
        return *this;
    }

    // A value that is written but not read back: a const member function or a callable taking
    // const T&.
    template <class Getter>
    ClassBuilder& Property(std::string name, Getter getter) {
        using V = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
        Add(std::move(name), Writer<V>(getter), {});
        return *this;
    }

    // A value written from the getter and read back through the setter (a member function or
    // a callable taking T& and the value).
    template <class Getter, class Setter>
    ClassBuilder& Property(std::string name, Getter getter, Setter setter) {
        using V = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
        Add(std::move(name), Writer<V>(getter),
            [setter](void* object, const Value& in, Detail::ReadContext& context) {
                V value{};
                Detail::Codec<V>::Read(in, context, value);
                std::invoke(setter, *static_cast<T*>(object), std::move(value));
            });
        return *this;
    }

    // T derives from B: B's members are written and read before T's own, and a shared_ptr<B>
    // may hold a T. B is registered too (before or after T).
    template <class B>
    requires std::is_base_of_v<B, T> &&(!std::is_same_v<B, T>)ClassBuilder& Base() {
        _info.Bases.push_back({std::type_index(typeid(B)),
                               [](void* object) -> void* { return static_cast<B*>(static_cast<T*>(object)); },
                               [](const void* object) -> const void* {
                                   return static_cast<const B*>(static_cast<const T*>(object));
                               }});
        return *this;
    }

    // Written without "$type" (colours).
    ClassBuilder& WithoutTypeName() {
        _info.WritesTypeName = false;
        return *this;
    }

  private:
    template <class V, class Getter>
    static auto Writer(Getter getter) {
        return [getter](const void* object, Detail::WriteContext& context, Value& out) {
            Detail::Codec<V>::Write(std::invoke(getter, *static_cast<const T*>(object)), context, out);
        };
    }

    void Add(std::string name, decltype(Detail::MemberInfo::Write) write,
             decltype(Detail::MemberInfo::Read) read) {
        Detail::CheckMemberName(_info, name);
        _info.Members.push_back({std::move(name), std::move(write), std::move(read)});
    }

    Detail::ClassInfo& _info;
};

template <class E>
class EnumBuilder {
  public:
    explicit EnumBuilder(Detail::EnumInfo& info) : _info(info) {}

    EnumBuilder& Value(std::string name, E value) {
        _info.Values.emplace_back(std::move(name), static_cast<std::int64_t>(value));
        return *this;
    }
    EnumBuilder& Values(std::initializer_list<std::pair<const char*, E>> values) {
        for (const auto& [name, value] : values) Value(name, value);
        return *this;
    }

  private:
    Detail::EnumInfo& _info;
};

class TypeRegistry {
  public:
    // A class (returns a ClassBuilder) or an enumeration (returns an EnumBuilder) under its
    // "$type" name, e.g. "Game.Tasks.GameTask, Assembly-CSharp" (see json/type_names.h).
    template <class T>
    static auto Register(std::string typeName) {
        if constexpr (std::is_enum_v<T>) {
            return EnumBuilder<T>(Detail::DefineEnum(typeid(T), std::move(typeName)));
        } else {
            static_assert(std::is_class_v<T>, "only classes and enumerations are registered");
            Detail::ClassInfo& info = Detail::DefineClass(typeid(T), std::move(typeName));
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                info.Create = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
            return ClassBuilder<T>(info);
        }
    }

    template <class T>
    static bool IsRegistered() {
        if constexpr (std::is_enum_v<T>)
            return Detail::FindEnum(std::type_index(typeid(T))) != nullptr;
        else
            return Detail::FindClass(std::type_index(typeid(T))) != nullptr;
    }
};

// A colour type with float members r, g, b and a, written as {"r", "g", "b", "a"}.
template <class Color>
ClassBuilder<Color> RegisterColor(std::string typeName) {
    return TypeRegistry::Register<Color>(std::move(typeName))
        .WithoutTypeName()
        .Member("r", &Color::r)
        .Member("g", &Color::g)
        .Member("b", &Color::b)
        .Member("a", &Color::a);
}

// The "$type" name of any savable type, e.g. TypeNameOf<std::vector<int>>() is
// "System.Collections.Generic.List`1[[System.Int32, mscorlib]], mscorlib". Throws
// SerializationException when it involves an unregistered class or enumeration.
template <class T>
const std::string& TypeNameOf() {
    return Detail::Codec<T>::Name();
}

}  // namespace Json
