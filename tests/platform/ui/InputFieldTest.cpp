#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

using namespace platform;

namespace {

class InputFieldTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        RectTransform* rt = Element("nameField", {0, 0}, {600, 120});
        rt->gameObject()->AddComponent<Image>();
        field = rt->gameObject()->AddComponent<InputField>();
        field->characterLimit = 12;
        // The label covers the whole field, yet taps still reach the field because a label is not
        // a raycast target.
        text = Element("text", {0, 0}, {600, 120}, rt->gameObject())->gameObject()->AddComponent<Label>();
        field->textComponent = text;
        field->onEndEdit = [this](const std::string& s) { ended.push_back(s); };
        field->onValueChanged = [this](const std::string& s) { changed.push_back(s); };
    }
    InputField* field = nullptr;
    Label* text = nullptr;
    std::vector<std::string> ended, changed;
};

TEST_F(InputFieldTest, TapTypeAndSubmit) {
    field->SetTextWithoutNotify("Player");
    EXPECT_TRUE(UiSystem::Tap({540, 960}));
    EXPECT_TRUE(field->isFocused());
    // SetTextWithoutNotify recorded nothing, so the first entry in changed is the "Playe" left by
    // this key.
    UiSystem::Backspace();
    UiSystem::TextInput("ö");
    UiSystem::Submit();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "Playeö");
    EXPECT_EQ(text->text(), "Playeö");
    EXPECT_FALSE(text->richText);
    EXPECT_EQ(changed, (std::vector<std::string>{"Playe", "Playeö"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"Playeö"}));

    // Typing without focus goes nowhere; a tap elsewhere ends an edit.
    UiSystem::TextInput("x");
    EXPECT_EQ(field->text(), "Playeö");
    // This edit changes no text, but leaving it still counts as an end. The field spans x 240 to
    // 840, so (100, 100) lies outside it.
    UiSystem::Tap({540, 960});
    UiSystem::Tap({100, 100});
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(UiSystem::focusedInputField(), nullptr);
}

TEST_F(InputFieldTest, TypedTextIsCleanedWhereItEnters) {
    struct Case {
        const char* typed;
        int limit;
        const char* kept;
    };
    // A limit of 0 means no limit. Control characters and malformed bytes are dropped, not
    // replaced, so the text on either side closes up.
    const Case cases[] = {
        {"Zoe", 12, "Zoe"},
        {"Ñandú Runner 2000", 5, "Ñandú"},      // the limit counts characters, not bytes
        {"line\nbreak\ttab\x7f", 0, "linebreaktab"},
        {"bad\xff\xfe utf8 \xc3", 0, "bad utf8 "},
        {"\xc0\xafoverlong", 0, "overlong"},
        {"<color=#FF0000>Red</color>", 0, "<color=#FF0000>Red</color>"},  // kept, but shown as typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(InputField::Clean(c.typed, c.limit), c.kept);
    }
    field->SetTextAndEndEdit("A very long name indeed");
    // The limit of 12 from SetUp cuts here; the space is the twelfth character and is not trimmed.
    EXPECT_EQ(field->text(), "A very long ");
    EXPECT_EQ(ended.back(), "A very long ");
}

// A default name is selected by the tap that focuses the field, so typing replaces it; a tap on
// the field being typed in selects all again, and a backspace then clears it.
TEST_F(InputFieldTest, ASelectedTextIsReplacedByTyping) {
    field->SetTextWithoutNotify("Player");
    field->selectAllOnFocus = true;
    EXPECT_TRUE(UiSystem::Tap({540, 960}));
    EXPECT_TRUE(field->allSelected());
    UiSystem::TextInput("Z");
    UiSystem::TextInput("oë");
    EXPECT_EQ(field->text(), "Zoë");
    EXPECT_FALSE(field->allSelected());
    UiSystem::Tap({540, 960});  // the field already has the focus: select all
    EXPECT_TRUE(field->allSelected());
    UiSystem::Backspace();
    EXPECT_EQ(field->text(), "");
    UiSystem::TextInput("Ann");
    UiSystem::SelectAll();
    UiSystem::TextInput("Bo");
    UiSystem::Submit();
    EXPECT_EQ(ended, (std::vector<std::string>{"Bo"}));
    // Without selectAllOnFocus the tap leaves the text to be added to.
    field->selectAllOnFocus = false;
    UiSystem::Tap({540, 960});
    EXPECT_FALSE(field->allSelected());
    UiSystem::TextInput("b");
    EXPECT_EQ(field->text(), "Bob");
}

// While typed in the counter shows the characters used of the limit, in its full colour at the
// limit, where further characters are refused.
TEST_F(InputFieldTest, TheCounterShowsWhenTheFieldIsFull) {
    Label* counter = Element("counter", {0, 0}, {100, 40}, field->gameObject())->gameObject()->AddComponent<Label>();
    field->counter = counter;
    field->SetTextWithoutNotify("Eleven char");
    EXPECT_FALSE(counter->enabled());
    field->ActivateInputField();
    EXPECT_TRUE(counter->enabled());
    EXPECT_EQ(counter->text(), "11/12");
    EXPECT_EQ(counter->color, field->counterColor);
    UiSystem::TextInput("sé");  // one over: the é is refused
    EXPECT_EQ(field->text(), "Eleven chars");
    EXPECT_EQ(counter->text(), "12/12");
    EXPECT_EQ(counter->color, field->counterFullColor);
    UiSystem::TextInput("x");
    EXPECT_EQ(field->text(), "Eleven chars");
    UiSystem::Backspace();
    EXPECT_EQ(counter->text(), "11/12");
    field->DeactivateInputField();
    EXPECT_FALSE(counter->enabled());
}

TEST_F(InputFieldTest, DisabledFieldTakesNoEntry) {
    field->interactable = false;
    // A refused entry leaves no trace: neither the text nor the callback sees it.
    field->SetTextAndEndEdit("Nope");
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(field->text(), "");
    field->interactable = true;
    field->ActivateInputField();
    field->gameObject()->SetActive(false);  // hiding the menu ends the edit
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_EQ(UiSystem::focusedInputField(), nullptr);
}

}  // namespace

TEST(InputFieldPlaceholder, StepsAsideWhileThePlayerTypes) {
    // The caret sits where the typed text starts: over the hint, unless the hint goes.
    Scene scene;
    Screen::Reset();
    UiSystem::Reset();
    GameObject* canvasObject = scene.CreateGameObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* box = scene.CreateGameObject("field", canvasObject);
    box->AddComponent<RectTransform>()->sizeDelta = {600, 120};
    box->AddComponent<Image>();
    auto* field = box->AddComponent<InputField>();
    auto* hint = scene.CreateGameObject("hint", box)->AddComponent<Label>();
    field->textComponent = scene.CreateGameObject("text", box)->AddComponent<Label>();
    field->placeholder = hint;
    // The text stays empty from here on, so focus alone decides whether the hint shows.
    field->SetTextWithoutNotify("");
    EXPECT_TRUE(hint->enabled());
    field->ActivateInputField();
    EXPECT_FALSE(hint->enabled());
    field->DeactivateInputField();
    EXPECT_TRUE(hint->enabled());
    UiSystem::Reset();
}
