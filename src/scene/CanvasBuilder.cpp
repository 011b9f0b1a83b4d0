#include "scene/CanvasBuilder.h"

#include <functional>
#include <string>
#include <utility>

#include "game/GameManager.h"
#include "game/LoadingScreen.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/services/Localization.h"
#include "platform/services/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace scene {
namespace {

using platform::Button;
using platform::Color;
using platform::GameObject;
using platform::Image;
using platform::Label;
using platform::RectTransform;
using platform::Scene;
using platform::SpritePtr;
using platform::TextAlignment;
using platform::Vector2;

// Palette of the menus.
constexpr Color kWhite = Color::white();
constexpr Color kInk = Color(0.09f, 0.13f, 0.25f, 1.0f);
constexpr Color kShadow = Color(0.0f, 0.0f, 0.0f, 0.55f);
constexpr Color kGreen = Color(0.16f, 0.78f, 0.35f, 1.0f);
constexpr Color kOrange = Color(1.0f, 0.55f, 0.1f, 1.0f);
constexpr Color kBlue = Color(0.15f, 0.5f, 0.95f, 1.0f);
constexpr Color kPanel = Color(1.0f, 1.0f, 1.0f, 0.92f);
constexpr Color kDim = Color(0.02f, 0.05f, 0.12f, 0.7f);
constexpr Color kGold = Color(1.0f, 0.8f, 0.15f, 1.0f);
constexpr Color kSilver = Color(0.78f, 0.8f, 0.85f, 1.0f);
constexpr Color kBronze = Color(0.8f, 0.5f, 0.25f, 1.0f);

// A display text: the table's entry for the key, or the English text when no table has it.
std::string Text(const char* key, const char* english) {
    return platform::Localization::Has(key) ? platform::Localization::Get(key) : std::string(english);
}

struct Ui {
    Scene& scene;

    GameObject* Element(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                        bool active = true) {
        GameObject* o = scene.CreateGameObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = anchor;
        rt->anchorMax = anchor;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        if (!active) o->SetActive(false);
        return o;
    }
    GameObject* Fill(const std::string& name, GameObject* parent, bool active = true) {
        GameObject* o = Element(name, parent, {0.5f, 0.5f}, {0, 0}, {0, 0}, active);
        o->GetComponent<RectTransform>()->Stretch();
        return o;
    }
    Image* AddImage(GameObject* o, SpritePtr sprite, Color color, bool raycastTarget = false) {
        auto* image = o->AddComponent<Image>();
        image->sprite = std::move(sprite);
        image->color = color;
        image->raycastTarget = raycastTarget;
        return image;
    }
    Label* AddLabel(GameObject* o, const std::string& text, float fontSize, Color color,
                    TextAlignment alignment = TextAlignment::MiddleCenter, bool bold = true) {
        auto* label = o->AddComponent<Label>();
        label->SetText(text);
        label->fontSize = fontSize;
        label->color = color;
        label->alignment = alignment;
        label->bold = bold;
        label->outlineColor = kShadow;
        return label;
    }
    // A label on its own element; `enabled` false leaves the component off (as the race labels start).
    Label* LabelElement(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                        const std::string& text, float fontSize, Color color, bool enabled = true) {
        Label* label = AddLabel(Element(name, parent, anchor, position, size), text, fontSize, color);
        label->SetEnabled(enabled);
        return label;
    }
    Button* MakeButton(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                       Color color, const std::string& text, float fontSize, std::function<void()> onClick,
                       bool active = true) {
        GameObject* o = Element(name, parent, anchor, position, size, active);
        AddImage(o, platform::Resources::LoadSprite("Textures/ui/roundedRect"), color, true);
        auto* b = o->AddComponent<Button>();
        b->onClick = std::move(onClick);
        if (!text.empty()) AddLabel(Fill(name + "Label", o), text, fontSize, kWhite);
        return b;
    }
};

// A control's click runs a GameManager operation while the controller exists.
template <class F>
std::function<void()> Call(GameManager& gm, F f) {
    return [ref = platform::Ref<GameManager>(&gm), f] {
        if (GameManager* g = ref.get()) f(*g);
    };
}

void BuildMenu(Ui& ui, GameObject* root, GameObject* topLayer, GameManager& gm, CanvasObjects& out) {
    const Vector2 top{0.5f, 1.0f}, bottom{0.5f, 0.0f};

    gm.titleText = ui.Element("titleText", root, top, {0, -300}, {1000, 220});
    ui.AddLabel(gm.titleText.get(), Text("Title", "SPLASH DASH"), 140, kWhite);

    // Track progress: the five races of the current track.
    GameObject* track = ui.Element("progressBarTrack", root, top, {0, -520}, {760, 56});
    gm.progressBarTrack = track;
    ui.AddImage(track, platform::Resources::LoadSprite("Textures/ui/roundedRect"), Color(0.05f, 0.16f, 0.38f, 0.5f));
    GameObject* trackFill = ui.Fill("progressBarTrackFill", track);
    Image* fill = ui.AddImage(trackFill, platform::Resources::LoadSprite("Textures/ui/white"), kGreen);
    fill->type = platform::ImageType::Filled;
    fill->fillMethod = platform::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    fill->SetFillAmount(0.2f);
    gm.progressBarTrackFill = fill;
    for (int side = 0; side < 2; ++side) {
        GameObject* badge = ui.Element(side == 0 ? "currentTrack" : "nextTrack", track, {side == 0 ? 0.0f : 1.0f, 0.5f},
                                       {0, 0}, {130, 130});
        ui.AddImage(badge, platform::Resources::LoadSprite("Textures/ui/circle"), side == 0 ? kGreen : kBlue);
        Label* number = ui.AddLabel(ui.Fill(side == 0 ? "currentTrackText" : "nextTrackText", badge), "1", 64, kWhite);
        (side == 0 ? gm.currentTrackText : gm.nextTrackText) = number;
    }
    ui.LabelElement("trackCaption", track, {0.5f, 0.0f}, {0, -50}, {600, 60}, Text("TrackCaption", "TRACK"), 40, kWhite);

    // The player's name and flag.
    GameObject* nameBox = ui.Element("inputField", root, bottom, {70, 640}, {600, 120});
    ui.AddImage(nameBox, platform::Resources::LoadSprite("Textures/ui/roundedRect"), Color(0.05f, 0.16f, 0.38f, 0.6f), true);
    auto* field = nameBox->AddComponent<platform::InputField>();
    field->characterLimit = static_cast<int>(GameManager::maxPlayerNameLength);
    GameObject* nameText = ui.Fill("Text", nameBox);
    Label* typed = ui.AddLabel(nameText, "", 60, kWhite, TextAlignment::MiddleCenter, true);
    typed->richText = false;
    field->textComponent = typed;
    GameObject* hint = ui.Fill("Placeholder", nameBox);
    Label* hintLabel = ui.AddLabel(hint, Text("EnterName", "Your name"), 56, Color(1, 1, 1, 0.5f), TextAlignment::MiddleCenter, false);
    field->placeholder = hintLabel;
    field->onEndEdit = [ref = platform::Ref<GameManager>(&gm)](const std::string& text) {
        if (GameManager* g = ref.get()) g->UpdatePlayerName(text);
    };
    gm.inputField = field;

    const auto& flags = platform::Resources::LoadSprites("Textures/flags");
    // The flag sits beside the name, and goes with it when the menu hides.
    Button* flagButton = ui.MakeButton("flagButton", nameBox, {0.0f, 0.5f}, {-100, 0}, {150, 104}, kWhite, "", 0,
                                       Call(gm, [](GameManager& g) { g.OpenFlagMenu(); }));
    Image* flagImage = flagButton->GetComponent<Image>();
    flagImage->sprite = flags.size() > static_cast<size_t>(GameManager::defaultFlag) ? flags[GameManager::defaultFlag] : nullptr;
    flagImage->preserveAspect = true;
    gm.flagButton = flagButton;

    // The start control appears when the level is ready.
    gm.startButton = ui.MakeButton("startButton", root, bottom, {0, 380}, {640, 180}, kGreen, Text("Start", "START"),
                                   96, Call(gm, [](GameManager& g) { g.StartRace(); }), false)
                         ->gameObject();

    // Settings: a button and the panel sliding in from the left edge.
    gm.settingsButton = ui.MakeButton("settingsButton", root, {0.0f, 1.0f}, {150, -110}, {240, 110}, kBlue,
                                      Text("Settings", "OPTIONS"), 44, Call(gm, [](GameManager& g) { g.ShowSettingsMenu(); }))
                            ->gameObject();
    GameObject* settingsHolder = ui.Element("settingsHolder", root, {0.0f, 0.5f}, {0, 0}, {0, 300});
    settingsHolder->GetComponent<RectTransform>()->pivot = {0.0f, 0.5f};
    settingsHolder->transform().SetLocalScale({3, 3, 1});
    GameObject* panel = ui.Element("roundedRect", settingsHolder, {0.0f, 0.5f}, {-77, 0}, {140, 300});
    ui.AddImage(panel, platform::Resources::LoadSprite("Textures/ui/roundedRect"), kPanel, true);
    gm.roundedRect = panel;
    const Vector2 panelTop{0.5f, 1.0f};
    auto panelButton = [&](const std::string& name, float y, Color color, const std::string& text,
                           std::function<void()> click, bool active) {
        return ui.MakeButton(name, panel, panelTop, {6, y}, {112, 30}, color, text, 11, std::move(click), active);
    };
    auto vibrate = Call(gm, [](GameManager& g) { g.SwitchVibrate(); });
    auto sound = Call(gm, [](GameManager& g) { g.SwitchSound(); });
    gm.vibrateOnButton = panelButton("vibrateOnButton", -24, kGreen, Text("VibrationOn", "VIBRATION ON"), vibrate, true)->gameObject();
    gm.vibrateOffButton = panelButton("vibrateOffButton", -24, kShadow, Text("VibrationOff", "VIBRATION OFF"), vibrate, false)->gameObject();
    gm.soundOnButton = panelButton("soundOnButton", -60, kGreen, Text("SoundOn", "SOUND ON"), sound, true)->gameObject();
    gm.soundOffButton = panelButton("soundOffButton", -60, kShadow, Text("SoundOff", "SOUND OFF"), sound, false)->gameObject();
    ui.LabelElement("cameraCaption", panel, panelTop, {6, -92}, {112, 20}, Text("CameraCaption", "CAMERA"), 10, kInk);
    const char* viewNames[4][2] = {{"ViewNormal", "NORMAL"}, {"ViewClose", "CLOSE"}, {"ViewFar", "FAR"}, {"ViewFps", "RUNNER"}};
    for (int v = 0; v < 4; ++v)
        out.cameraViewChoices.push_back(panelButton(std::string("cameraView") + viewNames[v][1], -118.0f - 34.0f * v, kOrange,
                                                    Text(viewNames[v][0], viewNames[v][1]), Call(gm, [v](GameManager& g) {
                                                        g.SwitchCameraMode(v);
                                                        g.PlayButtonSound();
                                                    }),
                                                    true));

    // The flag picker: one control per flag.
    GameObject* flagMenu = ui.Fill("flagMenu", topLayer, false);
    ui.AddImage(flagMenu, platform::Resources::LoadSprite("Textures/ui/white"), kDim, true);
    gm.flagMenu = flagMenu;
    ui.LabelElement("flagCaption", flagMenu, top, {0, -260}, {900, 120}, Text("ChooseFlag", "CHOOSE YOUR FLAG"), 72, kWhite);
    constexpr int columns = 5;
    for (size_t i = 0; i < flags.size(); ++i) {
        int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        int number = static_cast<int>(i);
        Button* choice = ui.MakeButton("flag" + std::to_string(i), flagMenu, top,
                                       {-400.0f + 200.0f * column, -430.0f - 150.0f * row}, {170, 118}, kWhite, "", 0,
                                       Call(gm, [number](GameManager& g) { g.SetFlag(number); }));
        Image* picture = choice->GetComponent<Image>();
        picture->sprite = flags[i];
        picture->preserveAspect = true;
        out.flagChoices.push_back(choice);
    }
    out.flagMenuClose = ui.MakeButton("flagMenuClose", flagMenu, bottom, {0, 200}, {500, 140}, kOrange,
                                      Text("Close", "CLOSE"), 72, Call(gm, [](GameManager& g) { g.CloseFlagMenu(); }));
}

void BuildRaceDisplay(Ui& ui, GameObject* root, GameObject* topLayer, GameManager& gm, CanvasObjects& out) {
    gm.startCountdown = ui.LabelElement("startCountdown", root, {0.5f, 0.5f}, {0, 120}, {900, 400}, "3", 320, kWhite, false);
    gm.levelNumberText = ui.LabelElement("levelNumberText", root, {0.5f, 0.5f}, {0, 480}, {900, 160}, "", 110, kWhite, false);
    gm.playerPosition = ui.LabelElement("playerPosition", root, {0.0f, 1.0f}, {230, -330}, {420, 200}, "1", 150, kWhite, false);

    // The race progress bar, 296 units long in its own (3x) units.
    GameObject* bar = ui.Element("progressBar", root, {0.5f, 1.0f}, {0, -150}, {296, 12}, false);
    bar->transform().SetLocalScale({3, 3, 1});
    ui.AddImage(bar, platform::Resources::LoadSprite("Textures/ui/roundedRect"), Color(0.05f, 0.16f, 0.38f, 0.5f));
    gm.progressBar = bar;
    Image* fill = ui.AddImage(ui.Fill("progressBarFill", bar), platform::Resources::LoadSprite("Textures/ui/white"), kGreen);
    fill->type = platform::ImageType::Filled;
    fill->fillMethod = platform::FillMethod::Horizontal;
    fill->SetFillAmount(0.0f);
    gm.progressBarFill = fill;
    auto marker = [&](const std::string& name, Color color, const std::string& text, float size) {
        GameObject* m = ui.Element(name, bar, {0.5f, 0.5f}, {-143, 0}, {size, size});
        ui.AddImage(m, platform::Resources::LoadSprite("Textures/ui/circle"), color);
        if (!text.empty()) ui.AddLabel(ui.Fill(name + "Label", m), text, size * 0.6f, kWhite);
        return m;
    };
    gm.thirdPlaceProgress = marker("thirdPlaceProgress", kBronze, "3", 14);
    gm.secondPlaceProgress = marker("secondPlaceProgress", kSilver, "2", 14);
    gm.firstPlaceProgress = marker("firstPlaceProgress", kGold, "1", 14);
    gm.playerProgress = marker("playerProgress", kBlue, "", 18);
    ui.AddImage(ui.Element("playerRing", gm.playerProgress.get(), {0.5f, 0.5f}, {0, 0}, {22, 22}),
                platform::Resources::LoadSprite("Textures/ui/ring"), kWhite);
    // Pausing is part of the race display, so it is there exactly while the race runs.
    out.pauseButton = ui.MakeButton("pauseButton", bar, {1.0f, 0.5f}, {-14, -32}, {34, 34}, kShadow, "II", 16,
                                    Call(gm, [](GameManager& g) { g.SwitchPauseState(); }));
    gm.pauseButton = out.pauseButton->gameObject();

    // The drag hint after GO.
    GameObject* hint = ui.Element("slideToStart", root, {0.5f, 0.0f}, {0, 520}, {900, 300}, false);
    gm.slideToStart = hint;
    ui.LabelElement("slideText", hint, {0.5f, 1.0f}, {0, -40}, {900, 100}, Text("SlideToMove", "SLIDE TO MOVE"), 72, kWhite);
    GameObject* fingerHolder = ui.Element("fingerHolder", hint, {0.5f, 0.5f}, {0, -40}, {0, 0});
    fingerHolder->transform().SetLocalScale({3, 3, 1});
    GameObject* finger = ui.Element("slideFinger", fingerHolder, {0.5f, 0.5f}, {60, -0.5f}, {40, 50});
    ui.AddImage(finger, platform::Resources::LoadSprite("Textures/ui/finger"), kWhite);
    gm.slideFinger = finger;

    // Pause screen.
    GameObject* pause = ui.Fill("pauseScreen", topLayer, false);
    ui.AddImage(pause, platform::Resources::LoadSprite("Textures/ui/white"), kDim, true);
    ui.LabelElement("pausedText", pause, {0.5f, 0.5f}, {0, 250}, {900, 200}, Text("Paused", "PAUSED"), 140, kWhite);
    out.resumeButton = ui.MakeButton("resumeButton", pause, {0.5f, 0.5f}, {0, -50}, {560, 170}, kGreen,
                                     Text("Resume", "RESUME"), 88, Call(gm, [](GameManager& g) { g.SwitchPauseState(); }));
    gm.pauseScreen = pause;
}

void BuildEndScreen(Ui& ui, GameObject* root, GameManager& gm) {
    gm.winText = ui.LabelElement("winText", root, {0.5f, 0.5f}, {0, 420}, {1000, 220}, "", 150, kGold, false);
    gm.loseText = ui.LabelElement("loseText", root, {0.5f, 0.5f}, {0, 420}, {1000, 220},
                                  Text("TryAgain", "TRY AGAIN!"), 130, kWhite, false);
    auto medal = [&](const std::string& name, Color color, const char* place) {
        GameObject* m = ui.Element(name, root, {0.5f, 0.5f}, {0, 60}, {320, 320}, false);
        ui.AddImage(m, platform::Resources::LoadSprite("Textures/ui/medal"), color);
        ui.LabelElement(name + "Place", m, {0.5f, 0.5f}, {0, 0}, {200, 200}, place, 120, kWhite);
        return m;
    };
    gm.goldMedal = medal("goldMedal", kGold, "1");
    gm.silverMedal = medal("silverMedal", kSilver, "2");
    gm.bronzeMedal = medal("bronzeMedal", kBronze, "3");
    auto next = Call(gm, [](GameManager& g) { g.ResetLevel(); });
    gm.continueButton = ui.MakeButton("continueButton", root, {0.5f, 0.0f}, {0, 380}, {640, 180}, kGreen,
                                      Text("Continue", "CONTINUE"), 88, next, false)
                            ->gameObject();
    gm.restartButton = ui.MakeButton("restartButton", root, {0.5f, 0.0f}, {0, 380}, {640, 180}, kOrange,
                                     Text("Restart", "RETRY"), 88, next, false)
                           ->gameObject();
}

void BuildLoadingOverlay(Ui& ui, Scene& scene, GameManager& gm, CanvasObjects& out) {
    GameObject* root = scene.CreateGameObject("LoadingCanvas");
    auto* canvas = root->AddComponent<platform::Canvas>();
    canvas->sortingOrder = 10;
    canvas->fitSafeArea = false;  // the backdrop covers the whole screen, notch included
    root->AddComponent<RectTransform>();
    auto* loading = root->AddComponent<LoadingScreen>();

    GameObject* overlay = ui.Fill("loadingOverlay", root);
    ui.AddImage(overlay, platform::Resources::LoadSprite("Textures/ui/white"), Color(0.05f, 0.33f, 0.62f, 1.0f), true);
    loading->loadingOverlay = overlay;

    GameObject* circle = ui.Element("circle", root, {0.5f, 0.5f}, {0, 80}, {240, 240});
    Image* ring = ui.AddImage(circle, platform::Resources::LoadSprite("Textures/ui/ring"), kWhite);
    ring->type = platform::ImageType::Filled;
    ring->fillMethod = platform::FillMethod::Radial360;
    ring->fillOrigin = 2;
    ring->fillClockwise = false;
    ring->SetFillAmount(0.0f);
    loading->circle = circle;
    loading->loadingCircle = ring;

    GameObject* text = ui.Element("loadingText", root, {0.5f, 0.5f}, {0, -140}, {900, 120});
    ui.AddLabel(text, Text("Loading", "LOADING..."), 72, kWhite);
    loading->loadingText = text;

    int index = 0;
    for (const std::string& tip : LoadingTips()) {
        GameObject* panel = ui.Element("tip" + std::to_string(index++), root, {0.5f, 0.0f}, {0, 360}, {960, 260}, false);
        ui.AddImage(panel, platform::Resources::LoadSprite("Textures/ui/roundedRect"), Color(1, 1, 1, 0.18f));
        ui.AddLabel(ui.Fill("tipText", panel), tip, 52, kWhite);
        loading->tips.push_back(panel);
    }

    gm.theLoadingScreen = root;
    gm.loadingScreen = loading;
    out.loadingCanvas = root;
    out.loadingScreen = loading;
}

}  // namespace

const std::vector<std::string>& LoadingTips() {
    static const std::vector<std::string> tips = {
        "TIP: Drag left and right to steer - it works in the air too!",
        "TIP: Trampolines launch you over the water. Aim for the landing marker!",
        "TIP: Grab the lightning pickups for a burst of super speed.",
        "TIP: At full speed you can knock other runners off the road.",
        "TIP: Finish in the top three to win a medal and move on to the next race.",
    };
    return tips;
}

CanvasObjects BuildCanvas(Scene& scene, GameManager& gm) {
    CanvasObjects out;
    Ui ui{scene};

    GameObject* root = scene.CreateGameObject("Canvas");
    root->AddComponent<platform::Canvas>();
    root->AddComponent<RectTransform>();
    gm.theCanvas = root;
    out.canvas = root;

    // Later siblings draw on top: the race display, the menu, the end screen, and over them
    // the pause and flag screens.
    GameObject* raceLayer = ui.Fill("RaceDisplay", root);
    GameObject* menuLayer = ui.Fill("Menu", root);
    GameObject* endLayer = ui.Fill("EndScreen", root);
    GameObject* topLayer = ui.Fill("Screens", root);
    BuildRaceDisplay(ui, raceLayer, topLayer, gm, out);
    BuildMenu(ui, menuLayer, topLayer, gm, out);
    BuildEndScreen(ui, endLayer, gm);

    BuildLoadingOverlay(ui, scene, gm, out);
    return out;
}

}  // namespace scene
