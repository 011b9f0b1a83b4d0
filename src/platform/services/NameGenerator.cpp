/*
 * Makes up names by joining random picks from small word-part lists, either as syllables or as a
 * word with a tail or number. Next draws until a name fits the length limit and is not among the
 * last 16 given, then remembers it. Every draw, rejected ones included, takes values from the
 * shared random source, so changing a list, a range or the number of attempts changes the names a
 * seed gives.
 */
#include "platform/services/NameGenerator.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "platform/core/Random.h"

namespace platform {
namespace {

template <class T, size_t N>
const T& Pick(const T (&list)[N]) {
    return list[static_cast<size_t>(Random::Range(0, static_cast<int>(N) - 1))];
}

// Syllables that read easily in most languages: consonant (or cluster), vowel, sometimes a
// closing consonant.
const char* const onsets[] = {"b", "d", "f", "g", "h", "j", "k", "l", "m", "n", "p", "r", "s", "t", "v", "z",
                              "br", "ch", "dr", "fl", "gr", "kr", "sh", "st", "th", "tr", "vl", "z"};
// An entry listed twice is picked more often; "a", "e" and "o" are weighted this way.
const char* const vowels[] = {"a", "e", "i", "o", "u", "a", "e", "o", "ai", "ei", "ou", "ia"};
// The empty entries let a syllable end on its vowel.
const char* const codas[] = {"", "", "", "", "n", "r", "l", "s", "x", "k", "m", "nd", "rt"};
const char* const endings[] = {"", "", "", "o", "a", "y", "en", "on", "ie", "ix"};

const char* const gamerWords[] = {"Turbo", "Pixel", "Ninja", "Rocket", "Splash", "Dash", "Zoom", "Wave", "Blaze",
                                  "Frost", "Shadow", "Lucky", "Mega", "Hyper", "Nova", "Storm", "Flash", "Bolt"};
const char* const gamerTails[] = {"Fox", "Cat", "Kid", "Pro", "King", "Bee", "Jet", "Ace", "Max", "Wolf", "Shark"};

std::string Capitalised(std::string s) {
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

}  // namespace

std::string NameGenerator::Syllables() {
    int count = Random::Range(2, 3);
    std::string name;
    for (int i = 0; i < count; ++i) {
        name += Pick(onsets);
        name += Pick(vowels);
        // The last syllable always draws from the codas, though the draw may be empty; earlier
        // ones do so only on a 0, which limits consonant runs inside the name.
        if (i == count - 1 || Random::Range(0, 3) == 0) name += Pick(codas);
    }
    name += Pick(endings);
    return Capitalised(name);
}

std::string NameGenerator::GamerTag() {
    switch (Random::Range(0, 2)) {
        case 0: return std::string(Pick(gamerWords)) + Pick(gamerTails);
        case 1: return std::string(Pick(gamerWords)) + std::to_string(Random::Range(2, 99));
        // At most 7 letters plus a doubled digit such as 4 * 11 = 44, so 9 characters at most. The
        // other two forms reach 11 and 8, so tags always fit maxLength.
        default: return Syllables().substr(0, 7) + std::to_string(Random::Range(1, 9) * 11);
    }
}

std::string NameGenerator::Next() {
    std::string name;
    // The limit on attempts guarantees an end. If all eight draws are rejected, the last one is
    // used even if it repeats a recent name, and is cut below if too long: three syllables and an
    // ending can reach 20 characters.
    for (int attempt = 0; attempt < 8; ++attempt) {
        name = Random::Range(0, 4) == 0 ? GamerTag() : Syllables();
        if (name.size() > maxLength) continue;  // a long draw is drawn again rather than cut mid-syllable
        // Only the first recentCount_ slots hold names; the rest are still empty strings.
        bool recent = std::find(recent_.begin(), recent_.begin() + static_cast<std::ptrdiff_t>(recentCount_), name) !=
                      recent_.begin() + static_cast<std::ptrdiff_t>(recentCount_);
        if (name.size() >= 3 && !recent) break;
    }
    if (name.size() > maxLength) name.resize(maxLength);
    if (recentCount_ < recent_.size()) {
        recent_[recentCount_++] = name;
    } else {
        // Moves every name down one slot, dropping the oldest and freeing the last slot, so the
        // array stays ordered from oldest to newest.
        std::move(recent_.begin() + 1, recent_.end(), recent_.begin());
        recent_.back() = name;
    }
    return name;
}

}  // namespace platform
