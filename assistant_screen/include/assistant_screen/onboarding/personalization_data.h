#pragma once
// What the parents' questionnaire tells about the child, as one save package
// ("UserOnBoarding/PERSONALIZATION_DATA"). Absent (null) texts and list were never given.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Services::UserOnBoarding {

struct PersonalizationData {
    std::optional<std::string> childName;
    // The number chosen on the age pad; 0 when not given.
    std::int32_t childAge = 0;
    std::optional<std::string> parentWishes;
    // Member names of the favourite topics.
    std::optional<std::vector<std::string>> topics;

    bool operator==(const PersonalizationData&) const = default;

    static constexpr std::string_view TypeName =
        "Services.UserOnBoarding.PersonalizationData, Assembly-CSharp";
    // Registers the record with Json::TypeRegistry; the first call does it.
    static void RegisterSavedType();
};

}  // namespace Services::UserOnBoarding
