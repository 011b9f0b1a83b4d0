/*
 * Splits the text of a JSON object into members and parses each key and value separately. Parse
 * first runs RepairText over the whole text, then moves a Scanner along it to find where each key
 * and value ends, and hands only those slices to the JSON library. The scanner checks just enough
 * structure to find the ends; the library decides whether a slice is valid. A bad slice is noted
 * in its member and the walk goes on, while broken structure between members stops it.
 */
#include "platform/services/SaveFileText.h"

#include <cmath>
#include <string_view>

namespace platform {
namespace {

using json = nlohmann::json;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code unit of a \uXXXX escape at text[i] (the backslash), or -1.
int EscapedUnit(const std::string& text, size_t i) {
    // Needs six characters: the backslash, the u and four hex digits. An index past the end gives
    // -1, so RepairText may look for a second escape without checking the length.
    if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u') return -1;
    int unit = 0;
    for (size_t k = i + 2; k < i + 6; ++k) {
        int h = HexValue(text[k]);
        if (h < 0) return -1;
        unit = unit * 16 + h;
    }
    return unit;
}

// Length of the valid UTF-8 sequence at text[i], or 0.
size_t Utf8Length(const std::string& text, size_t i) {
    // Positions past the end read as 0, which is not a tail byte, so a sequence cut off by the end
    // of the text counts as invalid.
    auto byte = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    unsigned b = byte(i);
    auto tail = [&](size_t k) { return (byte(k) & 0xC0u) == 0x80u; };
    if (b < 0x80) return 1;
    // 0x80 to 0xBF are tail bytes and 0xC0 and 0xC1 could only begin overlong forms, so these
    // reach the final 0.
    if (b >= 0xC2 && b <= 0xDF) return tail(i + 1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        unsigned b1 = byte(i + 1);
        if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 > 0x9F)) return 0;  // overlong, surrogate
        return tail(i + 1) && tail(i + 2) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        unsigned b1 = byte(i + 1);
        // After 0xF0 a second byte below 0x90 is overlong; after 0xF4 one above 0x8F lies beyond
        // U+10FFFF, the last code point.
        if ((b == 0xF0 && b1 < 0x90) || (b == 0xF4 && b1 > 0x8F)) return 0;
        return tail(i + 1) && tail(i + 2) && tail(i + 3) ? 4 : 0;
    }
    return 0;
}

// Replaces invalid UTF-8 and lone surrogate escapes with U+FFFD, so one odd character in the
// player's name does not cost the name. True when anything was replaced.
bool RepairText(std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool changed = false, inString = false;
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (inString && c == '\\' && i + 1 < text.size() && text[i + 1] == 'u') {
            int unit = EscapedUnit(text, i);
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                int low = EscapedUnit(text, i + 6);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    out.append(text, i, 12);
                    i += 12;
                    continue;
                }
            }
            if (unit >= 0xD800 && unit <= 0xDFFF) {
                out += "\\ufffd";
                i += 6;
                changed = true;
                continue;
            }
        }
        // Copies the backslash together with the next character, so an escaped quote does not flip
        // inString and the second half of a double backslash does not begin a new escape.
        if (inString && c == '\\' && i + 1 < text.size()) {
            out.append(text, i, 2);
            i += 2;
            continue;
        }
        if (c == '"') inString = !inString;
        size_t n = Utf8Length(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Moves on by a single byte, so a valid character right after the bad one is kept:
            // 0xC3 followed by 'a' becomes U+FFFD and 'a'.
            ++i;
            changed = true;
            continue;
        }
        out.append(text, i, n);
        i += n;
    }
    if (changed) text = std::move(out);
    return changed;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Walks the text without recursion, so no file can make it run out of stack or memory.
class Scanner {
public:
    explicit Scanner(const std::string& text) : text_(text) {}

    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    void Next() { ++pos_; }
    void SkipSpace() {
        while (!AtEnd() && IsSpace(text_[pos_])) ++pos_;
    }

    // A string from its opening quote to its closing one; false when it never closes.
    bool SkipString() {
        for (++pos_; pos_ < text_.size(); ++pos_) {
            // Steps over the escaped character, so \" does not end the string.
            if (text_[pos_] == '\\') ++pos_;
            else if (text_[pos_] == '"') {
                ++pos_;
                return true;
            }
        }
        return false;
    }

    // One value from where the scanner stands; false when the file ends inside it. `depth`
    // is the deepest nesting of lists and objects met.
    bool SkipValue(int& depth) {
        depth = 0;
        char c = Peek();
        if (c == '"') return SkipString();
        if (c != '[' && c != '{') {
            // A number, a literal, or a word JSON does not have (NaN): up to what ends a value.
            while (!AtEnd() && !IsSpace(Peek()) && Peek() != ',' && Peek() != '}' && Peek() != ']') Next();
            // May have moved nowhere, as in {"a":,}; Parse sees the empty slice and reports that
            // the member has no value.
            return true;
        }
        // Both kinds of bracket share one counter, since only the end of the value is wanted:
        // [1,{"b":[2]}] reaches depth 3. A mismatched pair such as [1} passes here and is refused
        // by the parser.
        int open = 0;
        while (!AtEnd()) {
            c = Peek();
            // Strings are skipped whole, so brackets inside them are not counted.
            if (c == '"') {
                if (!SkipString()) return false;
                continue;
            }
            Next();
            if (c == '[' || c == '{') {
                ++open;
                if (open > depth) depth = open;
            } else if ((c == ']' || c == '}') && --open == 0) {
                return true;
            }
        }
        return false;
    }

    size_t pos() const { return pos_; }
    std::string_view Slice(size_t from) const { return std::string_view(text_).substr(from, pos_ - from); }

private:
    const std::string& text_;
    size_t pos_ = 0;
};

// One infinite or NaN number anywhere inside makes the whole value fail. The recursion is bounded,
// because Parse turns away values deeper than maxDepth before calling this.
bool Finite(const json& v) {
    if (v.is_number_float()) return std::isfinite(v.get<double>());
    if (v.is_structured())
        for (const json& e : v)
            if (!Finite(e)) return false;
    return true;
}

}  // namespace

SaveFileText SaveFileText::Parse(std::string text, int maxDepth) {
    SaveFileText out;
    out.textRepaired = RepairText(text);
    // The scanner and its slices refer to `text` itself, so the repair has to come first and the
    // text must not change from here on.
    Scanner s(text);
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)  // a byte order mark an editor added
        for (int i = 0; i < 3; ++i) s.Next();
    s.SkipSpace();
    if (s.AtEnd()) {
        out.problem = "empty";
        return out;
    }
    if (s.Peek() != '{') {
        out.problem = "not a JSON object";
        return out;
    }
    s.Next();
    const char* cutOff = "cut off or not valid JSON";
    while (true) {
        s.SkipSpace();
        // Reached for an empty object and again after each comma, so a comma before the closing
        // brace is accepted.
        if (s.Peek() == '}') {
            s.Next();
            break;
        }
        if (s.Peek() != '"') {
            out.problem = cutOff;
            return out;
        }
        size_t keyStart = s.pos();
        if (!s.SkipString()) {
            out.problem = cutOff;
            return out;
        }
        // The slice includes the quotes, so the parser decodes the escapes. With false as the last
        // argument it returns a discarded value instead of throwing, and that fails the is_string
        // tests below.
        json key = json::parse(s.Slice(keyStart), nullptr, false);
        s.SkipSpace();
        if (s.Peek() != ':') {
            out.problem = cutOff;
            return out;
        }
        s.Next();
        s.SkipSpace();
        size_t valueStart = s.pos();
        int depth = 0;
        if (!s.SkipValue(depth)) {
            out.problem = cutOff;
            return out;
        }
        Member member;
        // A name that does not parse is kept as raw text, opening quote included and at most 64
        // characters long, so the member can still be reported.
        if (key.is_string()) member.key = key.get<std::string>();
        else member.key = std::string(s.Slice(keyStart).substr(0, 64));
        std::string_view valueText = s.Slice(valueStart);
        if (!key.is_string()) {
            member.problem = "has a name that is not valid JSON text";
        } else if (valueText.empty()) {
            // The order of these tests matters: the depth is compared before the parser builds
            // anything. With a maxDepth of 2, [[1]] is parsed and [[[1]]] is refused.
            member.problem = "has no value";
        } else if (depth > maxDepth) {
            member.problem = "is nested deeper than " + std::to_string(maxDepth) + " lists or objects";
        } else {
            member.value = json::parse(valueText, nullptr, false);
            if (member.value.is_discarded()) {
                // For NaN the parser returns a discarded value; it is replaced by null, and the
                // problem reads "is not a JSON value (NaN)".
                member.value = nullptr;
                member.problem = "is not a JSON value (" + std::string(valueText.substr(0, 24)) +
                                 (valueText.size() > 24 ? "...)" : ")");
            } else if (!Finite(member.value)) {
                member.value = nullptr;
                member.problem = "holds a number too large to keep";
            }
        }
        // Earlier members are not searched for the same key, so duplicates all stay, in file
        // order.
        out.members.push_back(std::move(member));
        s.SkipSpace();
        if (s.Peek() == ',') {
            s.Next();
            continue;
        }
        if (s.Peek() == '}') {
            s.Next();
            break;
        }
        out.problem = cutOff;
        return out;
    }
    s.SkipSpace();
    // Other text after the closing brace, not just a second object, ends up here too.
    if (!s.AtEnd()) out.problem = "followed by more than one JSON object";
    if (!out.problem.empty()) out.members.clear();
    return out;
}

}  // namespace platform
