// The background bake must hand over exactly what the main thread would have baked, and leave
// characters from fallback fonts to the main thread, which picks them as the UI measures them.
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "platform/render/GlyphBakeWorker.h"

using platform::FontFaces;
using platform::render::BakedGlyph;
using platform::render::GlyphBakeSettings;
using platform::render::GlyphBakeWorker;

namespace {
uint64_t Key(uint32_t cp, bool bold) { return (static_cast<uint64_t>(bold) << 32) | cp; }
}  // namespace

TEST(GlyphBakeWorker, BakesWhatTheMainThreadWouldAndSkipsFallbackFonts) {
    FontFaces& faces = FontFaces::Shared();
    ASSERT_TRUE(faces.loaded()) << "no font found (scripts/setup.sh installs fonts-dejavu-core)";
    const GlyphBakeSettings settings{};
    const uint32_t kNoPrimaryFace = 0x4E00;  // a CJK ideograph: never in the Latin faces
    std::vector<uint64_t> keys = {Key('A', false), Key('A', true), Key(' ', false), Key(0xE9, true), Key(kNoPrimaryFace, false)};

    std::map<uint64_t, BakedGlyph> got;
    {
        GlyphBakeWorker worker(keys, settings);
        std::vector<BakedGlyph> batch;
        for (;;) {
            bool done = worker.Done();  // read before taking, so nothing lands in between unseen
            if (worker.Take(batch))
                for (BakedGlyph& g : batch) got[g.key] = std::move(g);
            if (done) break;
            std::this_thread::yield();
        }
    }

    EXPECT_EQ(got.count(Key(kNoPrimaryFace, false)), 0u);
    ASSERT_EQ(got.count(Key(' ', false)), 1u);
    EXPECT_FALSE(got[Key(' ', false)].drawn);
    for (uint64_t key : {Key('A', false), Key('A', true), Key(0xE9, true)}) {
        ASSERT_EQ(got.count(key), 1u) << std::hex << key;
        const BakedGlyph& g = got[key];
        FontFaces::GlyphSource source = faces.Find(static_cast<uint32_t>(key), (key >> 32) != 0);
        FontFaces::Bitmap expected;
        ASSERT_TRUE(faces.Sdf(source, settings.pixelHeight, settings.padding, settings.onEdge, expected));
        EXPECT_TRUE(g.drawn);
        EXPECT_FLOAT_EQ(g.advance, faces.AdvanceOf(source));
        EXPECT_EQ(g.bitmap.width, expected.width);
        EXPECT_EQ(g.bitmap.height, expected.height);
        EXPECT_EQ(g.bitmap.xoff, expected.xoff);
        EXPECT_EQ(g.bitmap.yoff, expected.yoff);
        EXPECT_EQ(g.bitmap.pixels, expected.pixels) << std::hex << key;
    }
    // Bold and regular are different glyphs.
    EXPECT_NE(got[Key('A', false)].bitmap.pixels, got[Key('A', true)].bitmap.pixels);
}
