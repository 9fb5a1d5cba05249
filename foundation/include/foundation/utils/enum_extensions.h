#pragma once
// Enumeration helpers over a member table: C++ cannot list an enumeration's members, so each
// enumeration these helpers serve declares them once by specialising EnumMembers:
//
//   template <> struct Utils::EnumMembers<Game::CustomizationType> {
//       static constexpr std::array kMembers{Utils::EnumMember<Game::CustomizationType>{None, "None"}, ...};
//   };
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/exceptions.h"

namespace Utils {

template <class E>
struct EnumMember {
    E value;
    std::string_view name;
    // The member's description, when it has one.
    std::optional<std::string_view> description = std::nullopt;
};

template <class E>
struct EnumMembers;

class EnumExtensions {
  public:
    // Every member value, in ascending order of the values read as unsigned numbers (so negative
    // members come last).
    template <class T>
    static std::vector<T> GetArray() {
        static_assert(std::is_enum_v<T>, "GetArray needs an enumeration");
        std::vector<T> values;
        for (const auto& member : EnumMembers<T>::kMembers) values.push_back(member.value);
        std::stable_sort(values.begin(), values.end(), [](T a, T b) { return Unsigned(a) < Unsigned(b); });
        return values;
    }

    // The description of the value's member; without one its name; for a value that is no
    // member, its number. A value that is no enumeration throws System::ArgumentException.
    template <class T>
    static std::string GetDescription(T enumerationValue) {
        if constexpr (!std::is_enum_v<T>) {
            throw System::ArgumentException("EnumerationValue must be of Enum type");
        } else {
            for (const auto& member : EnumMembers<T>::kMembers) {
                if (member.value != enumerationValue) continue;
                return std::string(member.description ? *member.description : member.name);
            }
            return std::to_string(static_cast<std::underlying_type_t<T>>(enumerationValue));
        }
    }

  private:
    template <class T>
    static auto Unsigned(T value) {
        using Underlying = std::underlying_type_t<T>;
        return static_cast<std::make_unsigned_t<Underlying>>(static_cast<Underlying>(value));
    }
};

}  // namespace Utils
