// Measuring and fitting text with the system's fonts, as the renderer draws it.
#include <gtest/gtest.h>

#include "platform/ui/FontFaces.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextLayout.h"

using namespace platform;

TEST(FontFaces, CharactersTheMainFontLacksComeFromAnotherInstalledFont) {
    FontFaces& faces = FontFaces::Shared();
    ASSERT_TRUE(faces.loaded()) << "fonts-dejavu-core is part of the setup";
    FontFaces::GlyphSource a = faces.Find('A', false);
    EXPECT_TRUE(a.found);
    EXPECT_EQ(a.face, 0);
    // An arrow DejaVu Sans lacks and DejaVu Serif has (both in fonts-dejavu-core).
    FontFaces::GlyphSource arrow = faces.Find(0x2900, false);
    EXPECT_TRUE(arrow.found);
    EXPECT_NE(arrow.glyph, 0);
    EXPECT_GT(arrow.face, 1);
    EXPECT_NE(faces.FacePath(arrow.face), faces.FacePath(0));
    EXPECT_GT(faces.Advance(0x2900, false), 0.0f);
    // A character no font has is the main font's empty box, not a question mark.
    FontFaces::GlyphSource none = faces.Find(0x10FFFD, false);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.face, 0);
    EXPECT_EQ(none.glyph, 0);
    EXPECT_NE(faces.Find('?', false).glyph, none.glyph);
}

TEST(TextLayout, ALabelTooLongForItsBoxShrinksUntilItFits) {
    FontFaces& faces = FontFaces::Shared();
    ASSERT_TRUE(faces.loaded());
    struct Case {
        const char* text;
        float width, height;
        bool wrap;
    };
    const Case cases[] = {
        {"Ausgeschieden!", 300, 200, true},                              // one long word
        {"Eliminated!", 400, 60, false},                                 // one line, too tall as well
        {"Finish in the top three to win a medal", 500, 120, true},     // wraps, too many lines
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label label;
        label.fontSize = 100;
        label.wordWrap = c.wrap;
        label.SetText(c.text);
        TextLayout layout;
        label.shrinkToFit = false;
        layout.Build(label, c.width, c.height, 1.0f, faces);
        EXPECT_FALSE(layout.fits);
        label.shrinkToFit = true;
        layout.Build(label, c.width, c.height, 1.0f, faces);
        EXPECT_TRUE(layout.fits);
        EXPECT_LT(layout.scale, 1.0f);
        EXPECT_LE(layout.widestLine, c.width + 0.5f);
        EXPECT_LE(layout.totalHeight, c.height + 0.5f);
        // It stops where the text fits, above the smallest size allowed.
        EXPECT_GT(layout.scale, 0.35f);
    }
    // A text that fits keeps its size.
    Label small;
    small.fontSize = 40;
    small.SetText("GO!");
    TextLayout layout;
    layout.Build(small, 400, 100, 1.0f, faces);
    EXPECT_FLOAT_EQ(layout.scale, 1.0f);
    EXPECT_TRUE(layout.fits);
}
