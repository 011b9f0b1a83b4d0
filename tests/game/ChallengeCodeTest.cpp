// A challenge code carries a race to a friend: it reads back as it was made, and every way a
// code can arrive broken is refused with its own message instead of building some other race.
#include "game/ChallengeCode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::Challenge;
using game::ChallengeError;

constexpr int kTracks = 3;

TEST(ChallengeCodeTest, ReadsBackWhatWasMade) {
    const Challenge cases[] = {
        {2, 7, 0x9e3779b9u, 3, 5, false, 640, "Ada"},
        {1, 1, 0, 1, 1, false, 1, "P"},
        {3, game::challengeMaxTrackLevel, UINT32_MAX, 5, 16, true, 0, "Zoë Ünal.2"},  // dots and letters beyond ASCII in a name
        {1, 4, 12345, 4, 9, false, game::challengeMaxTenths, "sixteen chars ok"},
    };
    for (const Challenge& sent : cases) {
        const std::string code = game::MakeChallengeCode(sent);
        const game::ChallengeRead read = game::ReadChallengeCode(code, kTracks);
        EXPECT_TRUE(read.ok()) << code << " refused as " << game::ChallengeErrorKey(read.error);
        EXPECT_EQ(read.challenge, sent) << code;
    }
    EXPECT_EQ(game::MakeChallengeCode({2, 5, 1295, 3, 5, false, 640, "Ada"}).substr(0, 17), "1.2.5.zz.3.5.640.");
}

TEST(ChallengeCodeTest, RefusesEachBrokenCodeWithItsMessage) {
    const std::string good = game::MakeChallengeCode({2, 2, 77777, 3, 5, false, 640, "Ada"});
    // A code made with one field changed, and its check symbol made anew: only that field is wrong.
    auto made = [](Challenge c) { return game::MakeChallengeCode(c); };
    std::string otherVersion = good;
    otherVersion[0] = '2';
    std::string swapped = good;  // two neighbouring digits of the time swapped
    std::swap(swapped[13], swapped[14]);
    std::string oneDigitOff = good;
    oneDigitOff[2] = '3';

    const struct {
        std::string code;
        ChallengeError error;
    } cases[] = {
        {"", ChallengeError::format},
        {"hello", ChallengeError::format},
        {"1.2.2.zz.3.5.640", ChallengeError::format},
        {made({2, 0, 1, 3, 5, false, 640, "Ada"}), ChallengeError::outOfRange},
        {made({2, game::challengeMaxTrackLevel + 1, 1, 3, 5, false, 640, "Ada"}), ChallengeError::outOfRange},
        {std::string(400, '1'), ChallengeError::format},
        {otherVersion, ChallengeError::version},
        {swapped, ChallengeError::checkDigit},
        {oneDigitOff, ChallengeError::checkDigit},
        {good.substr(0, good.size() - 1), ChallengeError::checkDigit},
        {made({4, 2, 1, 3, 5, false, 640, "Ada"}), ChallengeError::unknownTrack},
        {made({0, 2, 1, 3, 5, false, 640, "Ada"}), ChallengeError::unknownTrack},
        {made({2, 2, 1, 6, 5, false, 640, "Ada"}), ChallengeError::outOfRange},
        {made({2, 2, 1, 0, 5, false, 640, "Ada"}), ChallengeError::outOfRange},
        {made({2, 2, 1, 3, 17, false, 640, "Ada"}), ChallengeError::outOfRange},
        {made({2, 2, 1, 3, 5, false, 0, "Ada"}), ChallengeError::outOfRange},
        {made({2, 2, 1, 3, 5, false, game::challengeMaxTenths + 1, "Ada"}), ChallengeError::outOfRange},
        {made({2, 2, 1, 3, 5, false, 640, ""}), ChallengeError::badName},
        {made({2, 2, 1, 3, 5, false, 640, "seventeen chars!!"}), ChallengeError::badName},
        {made({2, 2, 1, 3, 5, false, 640, "Ada\nBob"}), ChallengeError::badName},
        {made({2, 2, 1, 3, 5, false, 640, "Ada\x1b[31m"}), ChallengeError::badName},
        {made({2, 2, 1, 3, 5, false, 640, "A\xc3"}), ChallengeError::badName},      // cut short
        {made({2, 2, 1, 3, 5, false, 640, "A\xc0\xaf"}), ChallengeError::badName},  // overlong
        {made({2, 2, 1, 3, 5, false, 640, " Ada"}), ChallengeError::badName},
        {"1.2.2.-1.3.5.640.0.Ada", ChallengeError::checkDigit},
    };
    for (const auto& c : cases) {
        const game::ChallengeRead read = game::ReadChallengeCode(c.code, kTracks);
        EXPECT_EQ(read.error, c.error) << "\"" << c.code << "\" read as " << game::ChallengeErrorKey(read.error);
        EXPECT_FALSE(read.ok()) << c.code;
    }
}

TEST(ChallengeCodeTest, NumbersMustBePlainDigits) {
    // Numbers with a sign, leading zeros, or past their limit are not the game's numbers; the
    // check symbol is made anew for each so only the number is wrong.
    const char* bodies[] = {"1.2.2.zz.03.5.640.", "1.2.2.zz.+3.5.640.", "1.2.2.1z141z4.3.5.640.", "1.2.02.zz.3.5.640."};
    for (const char* body : bodies) {
        // Make a valid-looking check symbol for the body by trying each one.
        bool anyAccepted = false;
        for (char check : std::string("0123456789abcdefghijklmnopqrstuvwxyz_")) {
            const std::string code = std::string(body) + check + ".Ada";
            anyAccepted |= game::ReadChallengeCode(code, kTracks).ok();
        }
        EXPECT_FALSE(anyAccepted) << body;
    }
}

TEST(ChallengeCodeTest, QueryValueEscapesAllButUnreserved) {
    EXPECT_EQ(game::ChallengeQueryValue("1.2.zz.3.5.640.k.Zoë &x"), "1.2.zz.3.5.640.k.Zo%C3%AB%20%26x");
}

}  // namespace
