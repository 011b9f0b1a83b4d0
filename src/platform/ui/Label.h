#pragma once
// UI text. With richText on, the text may carry <color=#RRGGBB>..</color> (or #RRGGBBAA),
// <b>..</b> and <size=N>..</size>; runs() gives it split into runs of one style. Unknown or
// broken tags are shown as typed.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/Graphic.h"

namespace platform {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    float fontSize = 0.0f;
    bool operator==(const TextRun&) const = default;
};

class Label : public Graphic {
public:
    Label() { raycastTarget = false; }

    float fontSize = 48.0f;  // canvas units
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;
    bool richText = true;
    bool wordWrap = true;
    // A text too long for the box is drawn smaller, down to this share of its size.
    bool shrinkToFit = true;
    float minFontScale = 0.35f;
    Color outlineColor = Color::clear();
    // The string-table key the text was taken from; empty for texts the game writes itself.
    std::string localizationKey;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    // The text split into styled runs (resolved against this label's colour, size and bold).
    const std::vector<TextRun>& runs() const;
    std::string PlainText() const;

    static std::vector<TextRun> ParseRichText(std::string_view text, Color color, float fontSize, bool bold);

private:
    std::string text_;
    mutable std::vector<TextRun> runs_;
    mutable bool runsValid_ = false;
    mutable Color runsColor_;
    mutable float runsSize_ = 0.0f;
    mutable bool runsBold_ = false;
    mutable bool runsRich_ = true;
};

}  // namespace platform
