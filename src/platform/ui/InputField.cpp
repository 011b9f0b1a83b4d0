#include "platform/ui/InputField.h"

#include <cstdint>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"

namespace platform {
namespace {

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when it is not valid.
size_t DecodeUtf8(std::string_view s, size_t i, uint32_t& cp) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // The lead byte's high bits give the length, and the loop below adds six bits per continuation
    // byte: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by len: the smallest code point that needs that many bytes. C0 80 decodes to 0,
    // below 0x80, and is refused.
    static constexpr uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;  // overlong, surrogate
    return len;
}

bool IsControl(uint32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 || cp == 0xFEFF;
}

}  // namespace

std::string InputField::Clean(std::string_view utf8, int characterLimit) {
    std::string out;
    out.reserve(utf8.size());
    int count = 0;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = 0;
        size_t len = DecodeUtf8(utf8, i, cp);
        if (len == 0) {
            ++i;  // a stray byte: dropped
            continue;
        }
        if (!IsControl(cp)) {
            if (characterLimit > 0 && count >= characterLimit) break;
            out.append(utf8.substr(i, len));
            ++count;
        }
        i += len;
    }
    return out;
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    text_ = Clean(text, characterLimit);
    Refresh();
}

void InputField::SetText(std::string_view text) {
    std::string cleaned = Clean(text, characterLimit);
    if (cleaned == text_) return;
    text_ = std::move(cleaned);
    Refresh();
    if (onValueChanged) {
        // Runs a copy, so a handler that replaces or clears onValueChanged does not destroy the
        // function being run.
        auto handler = onValueChanged;
        handler(text_);
    }
}

bool InputField::isFocused() const { return UiSystem::focusedInputField() == this; }

int InputField::characterCount() const {
    int count = 0;
    for (char c : text_) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // lead bytes
    return count;
}

void InputField::OnPointerClick() {
    // The caret keeps to the end of the text, so a tap on the field being typed in has nothing
    // to place: it selects the whole text instead.
    if (isFocused()) SelectAll();
    else ActivateInputField();
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || isFocused()) return;
    UiSystem::SetFocus(this);
    if (isFocused() && selectAllOnFocus) SelectAll();
    Refresh();
}

void InputField::DeactivateInputField() {
    if (isFocused()) UiSystem::SetFocus(nullptr);
}

void InputField::SelectAll() {
    if (!isFocused() || text_.empty()) return;
    allSelected_ = true;
}

void InputField::FinishEdit() {
    allSelected_ = false;
    Refresh();
    if (onEndEdit) {
        auto handler = onEndEdit;
        handler(text_);
    }
}

void InputField::AppendText(std::string_view utf8) {
    if (!isFocused()) return;
    std::string joined = allSelected_ ? std::string() : text_;
    allSelected_ = false;
    joined.append(utf8);
    SetText(joined);
    Refresh();  // the counter, even when nothing more was taken
}

void InputField::Backspace() {
    if (!isFocused() || text_.empty()) return;
    if (allSelected_) {
        allSelected_ = false;
        SetText("");
        return;
    }
    size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;  // start of the last character
    SetText(std::string_view(text_).substr(0, end));
}

void InputField::SetTextAndEndEdit(std::string_view text) {
    ActivateInputField();
    if (!isFocused()) return;
    SetText(text);
    DeactivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Refresh() {
    if (Label* label = textComponent.get()) {
        label->richText = false;  // a typed name is shown as typed
        label->SetText(text_);
    }
    // The hint steps aside while the player types, so the caret never sits on it.
    if (Graphic* g = placeholder.get()) g->SetEnabled(text_.empty() && !isFocused());
    if (Label* c = counter.get()) {
        const bool shown = isFocused() && characterLimit > 0;
        c->SetEnabled(shown);
        if (shown) {
            const int used = characterCount();
            c->SetText(std::to_string(used) + "/" + std::to_string(characterLimit));
            c->color = used >= characterLimit ? counterFullColor : counterColor;
        }
    }
}

}  // namespace platform
