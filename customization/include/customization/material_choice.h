#pragma once
// One value of a look's Materials map, saved in an untyped slot ("System.Object"). Today's
// values are the material's asset GUID as text; older releases kept a value of their own class
// there, with its own "$type". Whatever the slot holds is carried through unchanged and never
// turned into an object, so saved text creates nothing outside the type registry.
#include <string>
#include <utility>

#include "json/typed_serializer.h"

namespace Game::Customization {

class MaterialChoice {
  public:
    MaterialChoice() = default;  // null
    explicit MaterialChoice(std::string assetGuid) : _value(std::move(assetGuid)) {}
    static MaterialChoice FromValue(Json::Value value) {
        MaterialChoice choice;
        choice._value = std::move(value);
        return choice;
    }

    // The asset GUID; null when the slot holds no text.
    const std::string* Text() const {
        return _value.is_string() ? &_value.get_ref<const std::string&>() : nullptr;
    }
    const Json::Value& Raw() const { return _value; }

    bool operator==(const MaterialChoice& other) const { return _value == other._value; }

  private:
    Json::Value _value;
};

}  // namespace Game::Customization

template <>
struct Json::Detail::Codec<Game::Customization::MaterialChoice> {
    static const std::string& Name() {
        static const std::string name = TypeName("System.Object", Modules::CoreLibrary);
        return name;
    }
    static void Write(const Game::Customization::MaterialChoice& value, WriteContext&, Value& out) {
        out = value.Raw();
    }
    static void Read(const Value& in, ReadContext&, Game::Customization::MaterialChoice& out) {
        out = Game::Customization::MaterialChoice::FromValue(in);
    }
};
