// Feeds arbitrary bytes to the challenge code reader, as a link's query would: it must never
// crash or read out of bounds, and every code it accepts must be one the game could have made
// (it reads back the same after being made again).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/ChallengeCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view code(reinterpret_cast<const char*>(data), size);
    const game::ChallengeRead read = game::ReadChallengeCode(code, 3);
    if (!read.ok()) return 0;
    const game::Challenge& c = read.challenge;
    if (c.trackTemplate < 1 || c.trackTemplate > 3 || c.raceLevel < 1 || c.raceLevel > 5 || c.place < 1 ||
        c.place > game::challengeMaxPlace || c.name.empty() || c.name.size() > 4 * game::challengeMaxNameLength)
        abort();
    const std::string again = game::MakeChallengeCode(c);
    if (again != code) abort();  // one code for one race: no second spelling is accepted
    const game::ChallengeRead reread = game::ReadChallengeCode(again, 3);
    if (!reread.ok() || !(reread.challenge == c)) abort();
    return 0;
}
