// The game's pictures are in Resources for every test, as the game scene puts them there at
// start-up: tests that build a runner or a prop without the whole scene find their flags.
#include <gtest/gtest.h>

#include "content/ProceduralArt.h"

namespace {

class ArtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { content::RegisterArt(); }
};

const ::testing::Environment* const art = ::testing::AddGlobalTestEnvironment(new ArtEnvironment);

}  // namespace
