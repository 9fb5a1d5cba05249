#pragma once
// Log texts carry the rich-text tags of the app's texts ("<color=orange>", "<b>"). The console
// shows them as terminal colours when it is a terminal; anything else gets the plain text.
#include <string>
#include <string_view>

namespace Engine {

// Turns <b>, <i>, <color=name|#RRGGBB[AA]> and their closers into ANSI escapes (`terminal`) or
// drops them, and drops <size=…>…</size> tags; a terminal text that leaves a style open ends
// with a reset. Anything else that looks like a tag ("<3", "<Foo>", a bad colour) stays as
// written.
std::string ConsoleText(std::string_view message, bool terminal);

}  // namespace Engine
