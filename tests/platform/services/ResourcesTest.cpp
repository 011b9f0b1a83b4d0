/*
 * Checks that a registered sprite set is made once and then cached, and that sprites can be
 * reached by set, by index and as textures.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/services/Resources.h"

using namespace platform;

namespace {

SpritePtr Square(const char* name) { return Sprite::Whole(name, std::make_shared<Texture>(name, 2, 2)); }

TEST(Resources, ARegisteredSetIsMadeOnceAndItsEntriesAreSprites) {
    int made = 0;
    Resources::RegisterSprites("Test/pair", [&] {
        ++made;
        return std::vector<SpritePtr>{Square("a"), Square("b")};
    });
    // The trailing slash is ignored: the load without it returns the very same vector.
    const auto& pair = Resources::LoadSprites("Test/pair/");
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(&Resources::LoadSprites("Test/pair"), &pair);
    EXPECT_EQ(Resources::LoadSprite("Test/pair/1"), pair[1]);
    EXPECT_EQ(Resources::LoadTextures("Test/pair")[0], pair[0]->texture);
    EXPECT_EQ(made, 1);

    // A new registration serves the next load once the cache is dropped.
    Resources::RegisterSprites("Test/pair", [] { return std::vector<SpritePtr>{Square("c")}; });
    // Dropping the cache keeps the registrations, so the next load runs the new one. pair is not
    // used after this point, as it refers to the cache.
    Resources::Clear();
    EXPECT_EQ(Resources::LoadSprites("Test/pair").at(0)->name, "c");
}

TEST(Resources, ARegisteredSingleSpriteLoadsAloneOrAsASetOfOne) {
    Resources::RegisterSprite("Test/dot", [] { return Square("dot"); });
    SpritePtr dot = Resources::LoadSprite("Test/dot");
    ASSERT_TRUE(dot);
    EXPECT_EQ(Resources::LoadSprites("Test/dot"), std::vector<SpritePtr>{dot});
}

}  // namespace
