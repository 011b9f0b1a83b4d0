/*
 * Turns a label's text into runs of one style each and caches them. ParseRichText scans for tags,
 * with the small parsers above it judging colour and size values, and collects text through
 * Append, which joins neighbours of equal style. runs() rebuilds that list when the text or a
 * field it depends on has changed, and PlainText reads the same list, so recognised tags are
 * absent from it.
 */
#include "platform/ui/Label.h"

#include <cstdlib>

namespace platform {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes a lower-case name or a hex value, either one optionally in double quotes. On failure out
// is left alone, and the caller then shows the tag as text.
bool ParseColor(std::string_view v, Color& out) {
    if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2) v = v.substr(1, v.size() - 2);
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named named[] = {{"white", Color::white()}, {"black", Color::black()}, {"red", Color::red()},
                                      {"green", Color::green()}, {"blue", Color::blue()},   {"yellow", Color::yellow()}};
    for (const Named& n : named)
        if (v == n.name) {
            out = n.color;
            return true;
        }
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return false;
    int bytes[4] = {0, 0, 0, 255};
    // Each step reads the two digits after position i, skipping the '#': for "#FF8000", i = 0, 2,
    // 4 give 255, 128, 0, and alpha keeps its 255.
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        int hi = HexDigit(v[i + 1]), lo = i + 2 < v.size() ? HexDigit(v[i + 2]) : -1;
        if (hi < 0 || lo < 0) return false;
        bytes[i / 2] = hi * 16 + lo;
    }
    out = Color(bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f);
    return true;
}

// Digits with an optional fraction ("24", "1.5"), independent of the locale. (Not every
// standard library the game builds with has a float std::from_chars.)
bool ParseDecimal(std::string_view v, float& out) {
    // place stays 0 until the point is seen, which also rejects a second point. "1.5" gives 1,
    // then 1 + 5 * 0.1; a lone "." fails because digits is still false.
    double n = 0, place = 0;
    bool digits = false;
    for (char c : v) {
        if (c >= '0' && c <= '9') {
            digits = true;
            if (place == 0) {
                n = n * 10 + (c - '0');
            } else {
                n += (c - '0') * place;
                place /= 10;
            }
        } else if (c == '.' && place == 0) {
            place = 0.1;
        } else {
            return false;
        }
        if (n > 1e9) return false;
    }
    out = static_cast<float>(n);
    return digits;
}

// A percentage is taken of base, the size in force around the tag, so nested ones multiply: at 48,
// "50%" gives 24 and another "50%" inside it gives 12.
bool ParseSize(std::string_view v, float base, float& out) {
    bool percent = !v.empty() && v.back() == '%';
    if (percent) v.remove_suffix(1);
    float n = 0;
    if (!ParseDecimal(v, n) || !(n > 0) || n > 10000) return false;
    out = percent ? base * n / 100.0f : n;
    return true;
}

struct Style {
    Color color;
    bool bold;
    float size;
};

void Append(std::vector<TextRun>& runs, std::string_view text, const Style& s) {
    if (text.empty()) return;
    if (!runs.empty()) {
        TextRun& last = runs.back();
        if (last.color == s.color && last.bold == s.bold && last.fontSize == s.size) {
            last.text.append(text);
            return;
        }
    }
    runs.push_back({std::string(text), s.color, s.bold, s.size});
}

}  // namespace

void Label::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    runsValid_ = false;
}

const std::vector<TextRun>& Label::runs() const {
    // The style fields are public and change without a setter, so they are compared with the
    // values the cache was built from; runsValid_ covers the text alone. The returned reference is
    // to the cache, whose contents the next rebuild replaces.
    if (!runsValid_ || !(runsColor_ == color) || runsSize_ != fontSize || runsBold_ != bold || runsRich_ != richText) {
        if (richText) {
            runs_ = ParseRichText(text_, color, fontSize, bold);
        } else {
            runs_.clear();
            if (!text_.empty()) runs_.push_back({text_, color, bold, fontSize});
        }
        runsValid_ = true;
        runsColor_ = color;
        runsSize_ = fontSize;
        runsBold_ = bold;
        runsRich_ = richText;
    }
    return runs_;
}

std::string Label::PlainText() const {
    std::string out;
    for (const TextRun& r : runs()) out += r.text;
    return out;
}

std::vector<TextRun> Label::ParseRichText(std::string_view text, Color color, float fontSize, bool bold) {
    std::vector<TextRun> runs;
    // Colour and size have separate stacks, and bold a counter, so tags of different kinds may
    // overlap without being closed in strict reverse order.
    std::vector<Style> colorStack, sizeStack;
    int boldDepth = 0;
    Style cur{color, bold, fontSize};
    auto current = [&]() {
        Style s{color, bold || boldDepth > 0, fontSize};
        if (!colorStack.empty()) s.color = colorStack.back().color;
        if (!sizeStack.empty()) s.size = sizeStack.back().size;
        return s;
    };
    size_t start = 0, i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        size_t close = text.find('>', i);
        if (close == std::string_view::npos) break;
        std::string_view tag = text.substr(i + 1, close - i - 1);
        bool known = true;
        // Taken before the tag acts, because the text waiting from start up to this tag still has
        // the old style.
        cur = current();
        if (tag == "b") {
            ++boldDepth;
        } else if (tag == "/b") {
            if (boldDepth > 0) --boldDepth; else known = false;
        } else if (tag.substr(0, 6) == "color=") {
            Color c;
            if (ParseColor(tag.substr(6), c)) colorStack.push_back({c, false, 0}); else known = false;
        } else if (tag == "/color") {
            if (!colorStack.empty()) colorStack.pop_back(); else known = false;
        } else if (tag.substr(0, 5) == "size=") {
            float s;
            if (ParseSize(tag.substr(5), current().size, s)) sizeStack.push_back({Color(), false, s}); else known = false;
        } else if (tag == "/size") {
            if (!sizeStack.empty()) sizeStack.pop_back(); else known = false;
        } else {
            known = false;
        }
        // In "a <3 <b>x</b>" the first '<' pairs with the '>' of <b>, giving the unknown tag "3
        // <b". Moving on by one character lets the real <b> be found, and "a <3 " stays pending as
        // plain text.
        if (!known) {
            i = i + 1;  // show the '<' as typed and go on
            continue;
        }
        Append(runs, text.substr(start, i - start), cur);
        i = close + 1;
        start = i;
    }
    Append(runs, text.substr(start), current());
    return runs;
}

}  // namespace platform
