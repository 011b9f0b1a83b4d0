/*
 * Checks how tagged text becomes runs, each with its own colour, weight and size, and how a
 * label's runs keep up when its text or style changes. The parser is called as a static function
 * on a table of inputs; a real label is then changed through its public fields.
 */
#include <gtest/gtest.h>

#include "platform/ui/Label.h"

using namespace platform;

namespace {

TEST(Label, RichTextSplitsIntoStyledRuns) {
    const Color base = Color::white();
    const Color red = Color::Hex(0xFF0000);
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // The base size is 40, so 50% gives 20. The optional last colour pair is opacity: hex 80 is
    // 128 of 255. A tag left open lasts to the end of the text.
    const Case cases[] = {
        {"", {}},
        {"Race 3", {{"Race 3", base, false, 40}}},
        {"<b>GO!</b> now", {{"GO!", base, true, 40}, {" now", base, false, 40}}},
        {"<color=#FF0000>1</color>st", {{"1", red, false, 40}, {"st", base, false, 40}}},
        {"<color=#FF000080>x</color>", {{"x", Color(1, 0, 0, 128 / 255.0f), false, 40}}},
        {"<size=20>small <b>bold</b></size>", {{"small ", base, false, 20}, {"bold", base, true, 20}}},
        {"<size=50%>half</size>", {{"half", base, false, 20}}},
        {"<b>open to the end", {{"open to the end", base, true, 40}}},
        // Not tags: shown as typed.
        {"a < b > c", {{"a < b > c", base, false, 40}}},
        {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", base, false, 40}}},
        {"</b><i>x", {{"</b><i>x", base, false, 40}}},
        {"<size=-3>x", {{"<size=-3>x", base, false, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Label::ParseRichText(c.text, base, 40, false), c.runs);
    }
}

TEST(Label, RunsFollowTextAndStyleChanges) {
    Label label;
    label.fontSize = 30;
    label.SetText("<b>Hi</b>");
    ASSERT_EQ(label.runs().size(), 1u);
    EXPECT_TRUE(label.runs()[0].bold);
    label.color = Color::Hex(0x00FF32);  // the countdown recolours the same label
    // No SetText comes in between, so the runs have to follow a colour written straight to the
    // field.
    EXPECT_EQ(label.runs()[0].color, Color::Hex(0x00FF32));
    label.richText = false;
    EXPECT_EQ(label.PlainText(), "<b>Hi</b>");
}

}  // namespace
