// Every text on the canvases: from the string tables, in every language, fitting its box; and
// the portrait layout whole at every window shape.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/EndScreenResults.h"
#include "platform/core/Scene.h"
#include "platform/input/Screen.h"
#include "platform/services/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontFaces.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLayout.h"
#include "runners/PlayerScript.h"
#include "scene/CanvasBuilder.h"
#include "scene/GameSceneFixture.h"

namespace {

using platform::Label;
using platform::Localization;
using platform::Rect;

const std::filesystem::path kStrings = std::filesystem::path(SPLASHDASH_TEST_DATA_DIR) / "strings";

nlohmann::json Table(const std::string& lang) {
    std::ifstream in(kStrings / (lang + ".json"));
    return nlohmann::json::parse(in, nullptr, false);
}

std::vector<Label*> AllLabels(platform::Scene& scene) {
    std::vector<Label*> out;
    for (platform::GameObject* root : {scene.Find("Canvas"), scene.Find("LoadingCanvas")})
        if (root)
            for (Label* label : root->GetComponentsInChildren<Label>(true)) out.push_back(label);
    return out;
}

bool HasLetters(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c >= 0x80 || std::isalpha(c); });
}

class CanvasTextTest : public GameSceneFixture {
protected:
    void TearDown() override {
        Localization::SetLanguage("en");
        platform::Screen::Reset();
        GameSceneFixture::TearDown();
    }
    // Labels the game writes itself at run time (numbers, names, the words it looks up).
    std::set<const Label*> WrittenByTheGame() const {
        std::set<const Label*> out = {gm->startCountdown.get(), gm->levelNumberText.get(), gm->playerPosition.get(),
                                      gm->winText.get(), gm->currentTrackText.get(), gm->nextTrackText.get(),
                                      gm->inputField->textComponent.get(), gm->endScreenResults->placeNumber.get()};
        for (const auto& row : gm->endScreenResults->podium) out.insert(row.name.get());
        return out;
    }
    void CheckLabels(const std::string& when) {
        SCOPED_TRACE(when);
        std::set<const Label*> written = WrittenByTheGame();
        for (Label* label : AllLabels(*scene)) {
            const std::string& key = label->localizationKey;
            if (!key.empty()) {
                EXPECT_EQ(label->text(), Localization::Get(key)) << label->gameObject()->name;
                continue;
            }
            if (written.count(label)) continue;
            EXPECT_FALSE(HasLetters(label->text()))
                << label->gameObject()->name << " shows \"" << label->text() << "\" without a key";
        }
    }
};

}  // namespace

// A race to the end screen, won and lost: whatever the game looks up is in every table, and
// every label with words on it shows its table's text.
TEST_F(CanvasTextTest, EveryTextComesFromTheTablesInEveryLanguage) {
    Localization::SetLanguage("de");
    Localization::ForgetKeysAsked();
    Build();
    ASSERT_TRUE(StepToMenu());
    CheckLabels("menu");
    ASSERT_TRUE(StartRaceToGo());
    StepSeconds(1.0f);
    CheckLabels("race");
    gm->GetPlayerScript()->finishPosition = 2;
    gm->EndScreen(true);
    CheckLabels("won");
    gm->ResetLevel();
    ASSERT_TRUE(StepToMenu());
    ASSERT_TRUE(StartRaceToGo());
    LoseInWater();
    StepSeconds(0.6f);
    CheckLabels("lost");
    EXPECT_EQ(gm->playerPosition->text(), "Ausgeschieden!");

    std::set<std::string> keys = Localization::KeysAsked();
    keys.insert(gm->winWords.begin(), gm->winWords.end());
    for (const std::string& tip : scene::LoadingTipKeys()) keys.insert(tip);
    for (const char* key : {"Title", "Start", "Race", "GO!", "Eliminated!", "Great Run!", "Tip8", "FlightHint"})
        EXPECT_TRUE(keys.count(key)) << key << " was never asked for";
    std::vector<std::string> languages = Localization::Languages();
    ASSERT_GE(languages.size(), 8u);
    for (const std::string& lang : languages) {
        nlohmann::json table = Table(lang);
        ASSERT_TRUE(table.is_object()) << lang;
        for (const std::string& key : keys) EXPECT_TRUE(table.contains(key)) << lang << " has no \"" << key << "\"";
    }
}

// Every string of every language, measured with the fonts the renderer draws with: each fits
// its box (shrunk if it must, never below the smallest size a label allows).
TEST_F(CanvasTextTest, EveryStringOfEveryLanguageFitsItsBox) {
    platform::FontFaces& faces = platform::FontFaces::Shared();
    ASSERT_TRUE(faces.loaded());
    platform::TextLayout layout;
    for (const std::string& lang : Localization::Languages()) {
        SCOPED_TRACE(lang);
        Localization::SetLanguage(lang);
        Build();
        auto fits = [&](Label& label, const std::string& text) {
            label.SetText(text);
            platform::RectTransform::Layout box = label.rectTransform()->ComputeLayout();
            layout.Build(label, box.screen.width, box.screen.height, box.pixelsPerUnit.y, faces);
            EXPECT_TRUE(layout.fits) << label.gameObject()->name << ": \"" << text << "\" at " << layout.scale;
        };
        for (Label* label : AllLabels(*scene))
            if (!label->localizationKey.empty()) fits(*label, label->text());
        // The words the game writes into labels of its own.
        for (const std::string& word : gm->winWords) fits(*gm->winText, Localization::Get(word));
        fits(*gm->playerPosition, Localization::Get("Eliminated!"));
        fits(*gm->endScreenResults->placeNumber, Localization::Get("Eliminated!"));
        fits(*gm->levelNumberText, Localization::Get("Race") + " 125");
        fits(*gm->startCountdown, Localization::Get("GO!"));
        fits(*gm->endScreenResults->podium[0].name, "Wolfeschlegelstein");
        scene.reset();
    }
}

namespace {
Rect ScreenRectOf(const platform::GameObject* o) { return o->GetComponent<platform::RectTransform>()->ScreenRect(); }
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
bool OnScreen(const Rect& r) {
    return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= platform::Screen::width() + 0.5f &&
           r.y + r.height <= platform::Screen::height() + 0.5f;
}
}  // namespace

// From a tall phone (9:21) to a landscape window (16:9) every control is on screen, and no two
// of one screen's parts cover each other.
TEST_F(CanvasTextTest, ThePortraitLayoutStaysWholeInEveryWindowShape) {
    Build();
    ASSERT_TRUE(StepToMenu());
    auto* panel = gm->roundedRect->GetComponent<platform::RectTransform>();
    panel->anchoredPosition.x = 65.0f;  // the settings panel slid out
    struct Size {
        int width, height;
    };
    for (Size size : {Size{1080, 2520}, Size{1080, 1920}, Size{1536, 2048}, Size{1440, 1080}, Size{1920, 1080}, Size{1280, 720}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        platform::Screen::SetSize(size.width, size.height);
        const platform::GameObject* menu[] = {gm->titleText.get(), gm->progressBarTrack.get(), gm->settingsButton.get(),
                                              gm->inputField->gameObject(), gm->flagButton->gameObject(),
                                              gm->startButton.get()};
        for (const auto* a : menu) {
            EXPECT_TRUE(OnScreen(ScreenRectOf(a))) << a->name;
            for (const auto* b : menu)
                if (a < b) {
                    EXPECT_FALSE(Overlap(ScreenRectOf(a), ScreenRectOf(b))) << a->name << " / " << b->name;
                }
        }
        Rect shownPanel = ScreenRectOf(gm->roundedRect.get());
        EXPECT_TRUE(OnScreen(shownPanel));
        for (const auto* kept : {gm->flagButton->gameObject(), gm->inputField->gameObject(), gm->settingsButton.get()})
            EXPECT_FALSE(Overlap(shownPanel, ScreenRectOf(kept))) << "the settings panel covers " << kept->name;
        const platform::GameObject* end[] = {gm->winText->gameObject(), gm->goldMedal.get(),
                                             gm->endScreenResults->gameObject(), gm->continueButton.get()};
        for (const auto* a : end) {
            EXPECT_TRUE(OnScreen(ScreenRectOf(a))) << a->name;
            for (const auto* b : end)
                if (a < b) {
                    EXPECT_FALSE(Overlap(ScreenRectOf(a), ScreenRectOf(b))) << a->name << " / " << b->name;
                }
        }
        // The place label of a lost race sits clear of the loss text, and the title row keeps to
        // the top quarter: below it the end camera frames the podium board's names and flags.
        const platform::GameObject* place = gm->playerPosition->gameObject();
        EXPECT_FALSE(Overlap(ScreenRectOf(place), ScreenRectOf(gm->loseText->gameObject())));
        const platform::GameObject* titleRow[] = {gm->winText->gameObject(), gm->loseText->gameObject(),
                                                  gm->loseTextAlone->gameObject(), gm->goldMedal.get(), place};
        for (const auto* part : titleRow) {
            EXPECT_TRUE(OnScreen(ScreenRectOf(part))) << part->name;
            EXPECT_GE(ScreenRectOf(part).yMin(), platform::Screen::height() * 0.75f) << part->name;
            // As clear of the screen's right edge as the results panel is.
            EXPECT_LE(ScreenRectOf(part).xMax(), ScreenRectOf(gm->endScreenResults->gameObject()).xMax() + 0.5f) << part->name;
        }
    }
}
