/*
 * Turns a race result into one line of dotted text and back. Writing joins the number fields,
 * computes a check symbol over them and the name, and puts that symbol just before the name.
 * Reading splits at the first eight dots, then tests version, check symbol, number syntax, track,
 * ranges and name in that order, and stops at the first failure with its own error. The challenge
 * is filled in only once every test has passed, so a refused read carries just the defaults. Two
 * small helpers map an error to a message key and escape a code for a link.
 */
#include "game/ChallengeCode.h"

#include <array>
#include <cstddef>

#include "platform/ui/InputField.h"

namespace game {
namespace {

// The underscore is the 37th symbol, needed because a sum mod 37 can be 36. Numbers use only the
// first 36, so it never counts as a digit.
constexpr std::string_view kSymbols = "0123456789abcdefghijklmnopqrstuvwxyz_";
constexpr std::string_view kBase36 = kSymbols.substr(0, 36);

// One of 37 symbols: the weighted sum of the bytes mod 37 with weights 2^i (2 has order 36 mod
// 37, so no weight is 0). Any one byte changed, or two neighbours swapped, changes it unless
// the bytes differ by a multiple of 37.
char CheckSymbol(std::string_view text) {
    // Worked example: "ab" gives 97 * 1 + 98 * 2 = 293, which is 34 mod 37, so 'y'; "ba" gives
    // 292, which is 33, so 'x'. Reducing at each step keeps the sum far from overflow.
    unsigned sum = 0;
    unsigned weight = 1;
    for (unsigned char byte : text) {
        sum = (sum + weight * byte) % 37u;
        weight = (weight * 2u) % 37u;
    }
    return kSymbols[sum];
}

// Takes the lowest digit first and inserts at the front, so 37 becomes "11". The do loop runs once
// even for 0, which gives "0" and not an empty field that ParseNumber would refuse.
std::string ToBase36(uint32_t value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), kBase36[value % 36u]);
        value /= 36u;
    } while (value > 0);
    return digits;
}

// A whole number in `base` written without sign or leading zeros, at most `limit`.
bool ParseNumber(std::string_view text, unsigned base, uint64_t limit, uint64_t& value) {
    if (text.empty() || text.size() > 13 || (text.size() > 1 && text[0] == '0')) return false;
    value = 0;
    for (char c : text) {
        const size_t digit = kBase36.find(c);
        // Position in the table is the digit's value, so in base 10 the letter 'a' is 10 and is
        // refused. Capitals are not in the table at all.
        if (digit == std::string_view::npos || digit >= base) return false;
        value = value * base + digit;
        // Testing after every digit keeps the value at or below the limit before the next
        // multiplication, so with the limits used here 64 bits cannot overflow.
        if (value > limit) return false;
    }
    return true;
}

}  // namespace

std::string MakeChallengeCode(const Challenge& c) {
    std::string body = std::to_string(challengeVersion) + '.' + std::to_string(c.trackTemplate) + '.' +
                       std::to_string(c.trackLevel) + '.' +
                       ToBase36(c.levelSeed) + '.' + std::to_string(c.raceLevel) + '.' + std::to_string(c.place) +
                       '.' + (c.out ? std::string("x") : std::to_string(c.finishTenths)) + '.';
    // The body already ends in a dot, and the reader must rebuild exactly this text, dot included,
    // to get the same symbol.
    const char check = CheckSymbol(body + c.name);
    return body + check + '.' + c.name;
}

ChallengeRead ReadChallengeCode(std::string_view code, int trackTemplates) {
    ChallengeRead read;
    if (code.size() > challengeMaxCodeBytes) return read;

    // Eight fields end in dots; the name is the rest and may hold dots of its own.
    std::array<std::string_view, 8> fields;
    size_t at = 0;
    for (std::string_view& field : fields) {
        const size_t dot = code.find('.', at);
        if (dot == std::string_view::npos) return read;
        field = code.substr(at, dot - at);
        at = dot + 1;
    }
    const std::string_view name = code.substr(at);

    // The version is judged before the check symbol, so a code with another version number is
    // reported as such even if its symbol would not match.
    uint64_t version = 0;
    if (!ParseNumber(fields[0], 10, 999, version)) return read;
    if (version != challengeVersion) {
        read.error = ChallengeError::version;
        return read;
    }
    // The check field must be exactly one character: the subtraction of 2 below and the read of
    // its first character both depend on it.
    if (fields[7].size() != 1) return read;
    std::string checked;
    checked.reserve(code.size());
    // Drops the check symbol and the dot after it, and keeps the dot before it. With "…x.k.Ann"
    // the checked text is "…x.Ann".
    checked.append(code.substr(0, code.size() - name.size() - 2)).append(name);
    if (CheckSymbol(checked) != fields[7][0]) {
        read.error = ChallengeError::checkDigit;
        return read;
    }

    uint64_t track = 0, trackLevel = 0, seed = 0, race = 0, place = 0, tenths = 0;
    const bool out = fields[6] == "x";
    // These limits are wider than the game's ranges: place 17 parses and is refused below as out
    // of range, while place 10000 is a format error. An eliminated sender has no time to parse, so
    // tenths stays 0.
    if (!ParseNumber(fields[1], 10, 9999, track) || !ParseNumber(fields[2], 10, 99999999, trackLevel) ||
        !ParseNumber(fields[3], 36, UINT32_MAX, seed) || !ParseNumber(fields[4], 10, 9999, race) ||
        !ParseNumber(fields[5], 10, 9999, place) || (!out && !ParseNumber(fields[6], 10, 999999, tenths))) {
        return read;
    }
    // A template count of zero or less becomes 0, so every track is then unknown.
    if (track < 1 || track > static_cast<uint64_t>(trackTemplates > 0 ? trackTemplates : 0)) {
        read.error = ChallengeError::unknownTrack;
        return read;
    }
    if (trackLevel < 1 || trackLevel > challengeMaxTrackLevel || race < 1 || race > 5 || place < 1 || place > challengeMaxPlace ||
        (!out && (tenths < 1 || tenths > challengeMaxTenths))) {
        read.error = ChallengeError::outOfRange;
        return read;
    }
    // A name as the name field keeps one: valid UTF-8 with no control characters, within the
    // field's limit (Clean drops what breaks the rules, so anything dropped refuses the code).
    if (name.empty() || name.front() == ' ' || name.back() == ' ' ||
        platform::InputField::Clean(name, static_cast<int>(challengeMaxNameLength)) != name) {
        read.error = ChallengeError::badName;
        return read;
    }

    read.challenge = {static_cast<int>(track), static_cast<int>(trackLevel), static_cast<uint32_t>(seed), static_cast<int>(race),
                      static_cast<int>(place),  out, static_cast<int>(tenths), std::string(name)};
    read.error = ChallengeError::none;
    return read;
}

const char* ChallengeErrorKey(ChallengeError error) {
    switch (error) {
        case ChallengeError::none: return "";
        case ChallengeError::format: return "ChallengeNotACode";
        case ChallengeError::version: return "ChallengeOtherVersion";
        case ChallengeError::checkDigit: return "ChallengeMangled";
        case ChallengeError::unknownTrack: return "ChallengeUnknownTrack";
        case ChallengeError::outOfRange: return "ChallengeOutOfRange";
        case ChallengeError::badName: return "ChallengeBadName";
    }
    // Reached only by a value outside the enum; each listed error returns above.
    return "ChallengeNotACode";
}

std::string ChallengeQueryValue(std::string_view code) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(code.size() * 3);
    // The byte is read as unsigned so that the shift below gives 0 to 15 for bytes of 128 and up
    // too. A space, 0x20, becomes "%20".
    for (unsigned char c : code) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace game
