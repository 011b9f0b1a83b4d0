#pragma once
// A race sent to a friend: the track template, the level's seed, the race level and how the
// sender did, as a short text that fits in a link's query. The text reads
//   1.<track>.<track level>.<seed>.<race>.<place>.<tenths of a second, or x for out>.<check>.<name>
// with the seed in base 36 (the track level sets the AI field's skills) and a check character over everything else, so a code mangled on
// its way (a lost digit, two swapped) is refused instead of building some other race.
// The code is outside input: ReadChallengeCode checks every field where it enters.
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

struct Challenge {
    int trackTemplate = 1;   // the template's number, 1 for the first
    int trackLevel = 1;      // the sender's track level: the AI's skills grow with it
    uint32_t levelSeed = 0;  // builds the level's items and its AI field
    int raceLevel = 1;       // 1..5
    int place = 1;           // the sender's place, 1 = first
    bool out = false;        // the sender was eliminated (no finish time)
    int finishTenths = 0;    // the sender's finish time in tenths of a second
    std::string name;        // the sender's name as shown

    bool operator==(const Challenge&) const = default;
};

enum class ChallengeError {
    none,
    format,        // not a challenge code at all
    version,       // made by another version of the game
    checkDigit,    // mangled on its way
    unknownTrack,  // a track this game does not have
    outOfRange,    // a track level, race level, place or time the game cannot have produced
    badName,       // empty, over the name limit, or with control characters
};

struct ChallengeRead {
    Challenge challenge;
    ChallengeError error = ChallengeError::format;
    bool ok() const { return error == ChallengeError::none; }
};

constexpr int challengeVersion = 1;
constexpr int challengeMaxTrackLevel = 1000000;  // as the save keeps it
constexpr int challengeMaxPlace = 16;           // the field of sixteen runners
constexpr int challengeMaxTenths = 60 * 60 * 10;  // an hour: no race lasts that long
constexpr size_t challengeMaxNameLength = 16;   // characters, as the name field keeps
constexpr size_t challengeMaxCodeBytes = 160;

std::string MakeChallengeCode(const Challenge& challenge);
// `trackTemplates`: how many track templates this game has (the code's track must be one).
ChallengeRead ReadChallengeCode(std::string_view code, int trackTemplates);
// The string-table key of the message a player is shown for a refused code.
const char* ChallengeErrorKey(ChallengeError error);
// The code as a link's query value: every byte outside the unreserved set percent-encoded.
std::string ChallengeQueryValue(std::string_view code);

}  // namespace game
