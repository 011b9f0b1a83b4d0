#pragma once
// A one-line text entry (the player's name). A tap focuses it; the app then feeds it the
// device's text input through UiSystem and ends the edit on Enter or on a tap elsewhere.
// Typed text is cleaned where it enters: control characters and line breaks are dropped,
// invalid UTF-8 is dropped, and characterLimit counts characters, not bytes. The whole text can
// be selected (a tap on the field being typed in, Ctrl+A, or the focusing tap itself with
// selectAllOnFocus): typing then replaces it and a backspace clears it. While typed in, the
// counter shows the characters used of the limit, in its full colour once no more are taken.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Graphic;
class Label;

class InputField : public Selectable {
public:
    int characterLimit = 0;  // 0: no limit
    std::function<void(const std::string&)> onValueChanged;
    std::function<void(const std::string&)> onEndEdit;
    Ref<Label> textComponent;  // shows the text (without rich-text parsing)
    Ref<Graphic> placeholder;  // shown while the text is empty and the field is not being typed in
    // The focusing tap selects the whole text (a default the player will want to replace).
    bool selectAllOnFocus = false;
    Ref<Label> counter;        // "used/limit" while typed in; optional
    Color counterColor = Color(1, 1, 1, 0.7f);
    Color counterFullColor = Color(1, 0.8f, 0.15f, 1);

    const std::string& text() const { return text_; }
    // As code sets it: cleaned and limited; onValueChanged when it changes.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    bool isFocused() const;
    void ActivateInputField();    // take the focus (a tap does this)
    void DeactivateInputField();  // end the edit: onEndEdit with the text

    // The whole text selected: what is typed next replaces it.
    bool allSelected() const { return allSelected_; }
    void SelectAll();
    int characterCount() const;

    // Device text entry while focused.
    void AppendText(std::string_view utf8);
    void Backspace();
    void Submit() { DeactivateInputField(); }

    // Tests and bots: type this text and finish the edit, as a player would.
    void SetTextAndEndEdit(std::string_view text);

    void OnPointerClick() override;
    void OnDisable() override;
    void Start() override { Refresh(); }

    // The cleaning rules, shared with whoever else takes typed text.
    static std::string Clean(std::string_view utf8, int characterLimit);

private:
    friend class UiSystem;
    void FinishEdit();  // UiSystem, when the focus leaves this field
    void Refresh();
    std::string text_;
    bool allSelected_ = false;
};

}  // namespace platform
