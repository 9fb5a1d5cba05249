#pragma once
// Rich-text markup of UI texts: tags such as <b>, <color=#ff0000>, <size=40>, <sprite=3>, <br>
// and <noparse>…</noparse>. Only known tag names count as markup; anything else between angle
// brackets is shown as it is. Characters are Unicode code points of UTF-8 text.
#include <string>
#include <string_view>

namespace Engine::UI::RichText {

// The text as shown, without markup (<br> becomes a line break; sprites are left out).
std::string StripTags(std::string_view text);
// The characters shown: code points outside markup, plus one for each sprite and line break tag.
int CharacterCount(std::string_view text);
// The markup up to the `count`-th shown character (all tags before it kept, tags after it
// dropped), as a typewriter reveal writes it. A count at or beyond CharacterCount gives the text.
std::string Prefix(std::string_view text, int count);
// Markup that shows `text` exactly as it is, tags included, however it is cut by Prefix: every
// '<' is shown from inside a <noparse> of its own, so nothing the text holds can open a tag or end
// the no-parse span. For text that does not come from the app itself (the relay, the child).
std::string Escape(std::string_view text);

}  // namespace Engine::UI::RichText
