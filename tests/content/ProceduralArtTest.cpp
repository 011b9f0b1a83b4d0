/*
 * Loads flags, body textures, faces and interface sprites through Resources and checks their
 * order, size, coverage and names. Nothing here registers the pictures: that has to happen before
 * the tests run, as the global test environment does. Flag order matters because a flag can also
 * be loaded by its index.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/Resources.h"

using namespace platform;

namespace {

// The share of pixels that are not fully transparent.
float Coverage(const Texture& t) {
    // Faint pixels count as much as opaque ones. The texture needs at least one pixel, or the
    // division is 0 by 0.
    int solid = 0;
    for (const Color32& c : t.pixels) solid += c.a > 0;
    return static_cast<float>(solid) / static_cast<float>(t.pixels.size());
}

TEST(ProceduralArt, FlagsComeInAStableOrderWithTheDefaultAtTwenty) {
    const auto& flags = Resources::LoadSprites("Textures/flags");
    ASSERT_GE(flags.size(), 21u);
    EXPECT_EQ(&Resources::LoadSprites("Textures/flags"), &flags);  // cached: the same sprites
    EXPECT_EQ(flags[0]->name, "flag_france");
    EXPECT_EQ(flags[20]->name, "flag_chequered");
    EXPECT_EQ(Resources::LoadSprite("Textures/flags/20"), flags[20]);
    // The set drops duplicates, so two identical flags leave fewer pictures than flags.
    std::set<std::vector<uint8_t>> pictures;
    for (const SpritePtr& f : flags) {
        SCOPED_TRACE(f->name);
        ASSERT_TRUE(f->texture);
        EXPECT_EQ(f->width, 64);
        EXPECT_EQ(f->height, 44);
        EXPECT_EQ(Coverage(*f->texture), 1.0f);
        std::vector<uint8_t> bytes;
        // Alpha can be left out, since the coverage check has already found no fully clear pixel.
        for (const Color32& c : f->texture->pixels) bytes.insert(bytes.end(), {c.r, c.g, c.b});
        pictures.insert(bytes);
    }
    EXPECT_EQ(pictures.size(), flags.size()) << "two flags look the same";

    // A new generation draws the same pictures in the same order.
    std::vector<std::string> names;
    // Names are copied before Clear(), because `flags` refers to cached sprites that the call
    // drops.
    for (const SpritePtr& f : flags) names.push_back(f->name);
    Color32 sample = flags[5]->texture->GetPixel(32, 22);
    Resources::Clear();
    const auto& again = Resources::LoadSprites("Textures/flags");
    for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i]->name, names[i]);
    EXPECT_EQ(again[5]->texture->GetPixel(32, 22), sample);
}

TEST(ProceduralArt, BodiesEmojisAndUiSprites) {
    const auto& bodies = Resources::LoadTextures("Textures/bodies");
    ASSERT_EQ(bodies.size(), 7u);
    for (const TexturePtr& t : bodies) EXPECT_EQ(t->wrap, TextureWrap::Repeat);

    struct Set {
        const char* path;
        size_t atLeast;
    };
    for (const Set& s : {Set{"Textures/emojis/evil", 1}, Set{"Textures/emojis/tease", 1}, Set{"Textures/emojis/happy", 3},
                         Set{"Textures/emojis/hit", 1}, Set{"Textures/emojis/laugh", 1}}) {
        SCOPED_TRACE(s.path);
        const auto& faces = Resources::LoadSprites(s.path);
        ASSERT_GE(faces.size(), s.atLeast);
        for (const SpritePtr& f : faces) {
            EXPECT_EQ(f->width, 64);
            // A face: a disc on a clear background.
            EXPECT_GT(Coverage(*f->texture), 0.6f);
            EXPECT_LT(Coverage(*f->texture), 0.9f);
            EXPECT_EQ(f->texture->GetPixel(0, 0).a, 0);
        }
    }
    for (const char* name : {"circle", "ring", "roundedRect", "finger", "white", "medal", "crown", "bubble", "shadow"})
        EXPECT_TRUE(Resources::LoadSprite(std::string("Textures/ui/") + name)) << name;
}

TEST(ProceduralArt, UnknownPathsGiveNothingAndSaySo) {
    std::vector<std::string> logged;
    Log::SetSink([&](LogLevel, std::string_view line) { logged.emplace_back(line); });
    // One letter short of the real folder, so a partial match would show up here.
    EXPECT_TRUE(Resources::LoadSprites("Textures/flag").empty());
    EXPECT_TRUE(Resources::LoadTextures("Textures/nothing").empty());
    EXPECT_EQ(Resources::LoadSprite("Textures/flags/99"), nullptr);
    // The sink refers to the local `logged`, so it must be removed before the test returns.
    Log::SetSink(nullptr);
    EXPECT_EQ(logged.size(), 3u);
}

}  // namespace
