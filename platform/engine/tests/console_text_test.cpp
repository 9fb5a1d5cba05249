/*
 * Checks that ConsoleText turns rich text tags into terminal escape codes, or strips them for
 * plain output. Each table row is run in both modes.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/console_text.h"

namespace {

struct ConsoleCase {
    const char* message;
    const char* plain;
    const char* terminal;
};

// Closing an inner colour restores the outer one, nested bold switches on once, and a tag left
// open gets a full reset at the end. Size tags vanish in both modes. Unknown tags and colours stay
// as text, yet the closing tag of an unknown colour is still consumed.
const ConsoleCase kCases[] = {
    {"<color=orange>Analytic Service:</color> <b>Category:</b> app", "Analytic Service: Category: app",
     "\x1b[38;2;255;165;0mAnalytic Service:\x1b[39m \x1b[1mCategory:\x1b[22m app"},
    {"<color=#FF000080>red <color=\"lime\">green</color> red</color>", "red green red",
     "\x1b[38;2;255;0;0mred \x1b[38;2;0;255;0mgreen\x1b[38;2;255;0;0m red\x1b[39m"},
    {"<b><b>bold</b> still</b> <i>it</i><size=20>big</size>", "bold still itbig",
     "\x1b[1mbold still\x1b[22m \x1b[3mit\x1b[23mbig"},
    {"<b>left open", "left open", "\x1b[1mleft open\x1b[0m"},
    {"plain [Tag] text", "plain [Tag] text", "plain [Tag] text"},
    {"a <3 b <Foo> <color=nocolour>x</color> <color=#12345>", "a <3 b <Foo> <color=nocolour>x <color=#12345>",
     "a <3 b <Foo> <color=nocolour>x\x1b[39m <color=#12345>"},
    {"<<b>>", "<>", "<\x1b[1m>\x1b[0m"},
    {"ends with <", "ends with <", "ends with <"},
};

TEST(ConsoleText, RichTextTagsBecomeTerminalColoursOrAreStripped) {
    for (const auto& c : kCases) {
        EXPECT_EQ(Engine::ConsoleText(c.message, /*terminal=*/false), c.plain) << c.message;
        EXPECT_EQ(Engine::ConsoleText(c.message, /*terminal=*/true), c.terminal) << c.message;
    }
}

}  // namespace
