/*
 * Checks that generated names vary, keep within their length and character limits, and follow from
 * the random seed.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/services/NameGenerator.h"

using namespace platform;

namespace {

// Seeds the shared Random first, so the list depends on the seed and not on what ran before.
std::vector<std::string> Names(NameGenerator& gen, uint64_t seed, int count) {
    Random::InitState(seed);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(gen.Next());
    return out;
}

TEST(NameGenerator, VariedCapitalisedShortAndSeeded) {
    Scene scene;
    auto* gen = scene.CreateGameObject("nameGenObject")->AddComponent<NameGenerator>();
    std::vector<std::string> names = Names(*gen, 7, 60);
    std::set<std::string> distinct(names.begin(), names.end());
    EXPECT_GE(distinct.size(), 55u);
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        EXPECT_GE(n.size(), 3u);
        EXPECT_LE(n.size(), NameGenerator::maxLength);
        // The cast is needed because isupper is undefined for negative char values.
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(n[0])));
        for (char c : n) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)));
    }
    // Fifteen runners in a row never share a name.
    std::set<std::string> field(names.begin(), names.begin() + 15);
    EXPECT_EQ(field.size(), 15u);

    auto* other = scene.CreateGameObject("other")->AddComponent<NameGenerator>();
    // A second generator with the same seed gives the same list in the same order.
    EXPECT_EQ(Names(*other, 7, 60), names);
}

}  // namespace
