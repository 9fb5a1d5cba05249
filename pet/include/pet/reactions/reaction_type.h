#pragma once
// Generic reactions, and the injection identifiers of the pet's two animators.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Game::Mooble::View::Reactions {

enum class ReactionType : std::int32_t {
    Good = 0,
    Bad = 1,
    Dance = 2,
    Surprised = 3,
};

std::string_view ToString(ReactionType type);
std::optional<ReactionType> ParseReactionType(std::string_view name);

namespace AnimatorType {
inline constexpr std::string_view Face = "Face";
inline constexpr std::string_view Body = "Body";
}  // namespace AnimatorType

}  // namespace Game::Mooble::View::Reactions
