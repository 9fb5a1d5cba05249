#pragma once
// Properties of code points that choosing a face and breaking lines need.
namespace Engine::Text {

// Shown as a colour emoji by default (or so commonly so that the emoji face comes first).
bool IsEmojiPresentation(char32_t c) noexcept;
// Belongs to the character before it: joiners, variation selectors, skin tones, combining marks,
// keycaps and tag characters.
bool ExtendsPrevious(char32_t c) noexcept;
// Drawn as nothing and taking no room (controls other than tab and line break).
bool IsInvisibleControl(char32_t c) noexcept;

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
inline constexpr char32_t kEmojiVariation = 0xFE0F;

}  // namespace Engine::Text
