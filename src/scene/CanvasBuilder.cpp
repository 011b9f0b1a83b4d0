#include "scene/CanvasBuilder.h"

#include <functional>
#include <string>
#include <utility>

#include "game/GameManager.h"
#include "game/EndScreenResults.h"
#include "game/FlightHint.h"
#include "game/FlightSlowMotion.h"
#include "game/LoadingScreen.h"
#include "game/PlaceLabelMotion.h"
#include "game/SettingsPanelView.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/services/Localization.h"
#include "platform/services/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/visual/ScreenCover.h"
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
constexpr Color kTag = Color(0.05f, 0.16f, 0.38f, 0.85f);     // a caption's backing over the 3D view
constexpr Color kSheet = Color(0.05f, 0.16f, 0.38f, 1.0f);    // a screen's panel over the menu, opaque
constexpr Color kGold = Color(1.0f, 0.8f, 0.15f, 1.0f);
constexpr Color kSilver = Color(0.78f, 0.8f, 0.85f, 1.0f);
constexpr Color kBronze = Color(0.8f, 0.5f, 0.25f, 1.0f);

// The fixed look of a flag: a frame drawn over its edges, so a white field never melts into
// a white panel.
constexpr Color kFlagFrame = Color(0.09f, 0.13f, 0.25f, 0.9f);
// Width over height, about 1.45. Flag boxes are sized from their height alone: a height of 110
// gives a width of 160.
constexpr float kFlagAspect = 64.0f / 44.0f;

// Building helpers around one scene. The struct keeps nothing but the scene reference, and the
// click handlers do not capture it, so it can be a local of BuildCanvas.
struct Ui {
    Scene& scene;

    // Both anchors sit on one point, so `size` is the element's real size and `position` its
    // offset from that point of the parent, with y growing upwards: an element hung from the top
    // takes a negative y. The pivot is left at its default, the centre.
    GameObject* Element(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                        bool active = true) {
        GameObject* o = scene.CreateGameObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = anchor;
        rt->anchorMax = anchor;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        // Components that callers add afterwards go onto an object that is already inactive.
        if (!active) o->SetActive(false);
        return o;
    }
    // The anchor and zero size passed to Element are placeholders that Stretch replaces, after
    // which the element follows its parent's size. Callers wanting margins call Stretch again with
    // insets.
    GameObject* Fill(const std::string& name, GameObject* parent, bool active = true) {
        GameObject* o = Element(name, parent, {0.5f, 0.5f}, {0, 0}, {0, 0}, active);
        o->GetComponent<RectTransform>()->Stretch();
        return o;
    }
    // Images ignore touches unless asked, so decoration laid over a control does not take its
    // taps. Button faces and full-screen backdrops pass true.
    Image* AddImage(GameObject* o, SpritePtr sprite, Color color, bool raycastTarget = false) {
        auto* image = o->AddComponent<Image>();
        image->sprite = std::move(sprite);
        image->color = color;
        image->raycastTarget = raycastTarget;
        return image;
    }
    // `key` names the label's text in the string tables; an empty key leaves the label to the
    // game, which writes it at run time (numbers, names, the countdown).
    Label* AddLabel(GameObject* o, const std::string& key, float fontSize, Color color,
                    TextAlignment alignment = TextAlignment::MiddleCenter, bool bold = true) {
        auto* label = o->AddComponent<Label>();
        if (!key.empty()) {
            // The key is kept on the label as well as being resolved once here, so the label still
            // knows which text it stands for.
            label->localizationKey = key;
            label->SetText(platform::Localization::Get(key));
        }
        label->fontSize = fontSize;
        label->color = color;
        label->alignment = alignment;
        label->bold = bold;
        label->outlineColor = kShadow;
        return label;
    }
    // A label on its own element; `enabled` false leaves the component off (as the race labels start).
    Label* LabelElement(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                        const std::string& key, float fontSize, Color color, bool enabled = true) {
        Label* label = AddLabel(Element(name, parent, anchor, position, size), key, fontSize, color);
        // Only the label component is switched; its object stays active. Code that shows such a
        // label has to enable the component, not activate the object.
        label->SetEnabled(enabled);
        return label;
    }
    // Builds the face, the click handler and, for a non-empty key, a caption. The caption is a
    // child of the button, so it hides and shows with it.
    Button* MakeButton(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                       Color color, const std::string& key, float fontSize, std::function<void()> onClick,
                       bool active = true) {
        GameObject* o = Element(name, parent, anchor, position, size, active);
        AddImage(o, platform::Resources::LoadSprite("Textures/ui/roundedRect"), color, true);
        auto* b = o->AddComponent<Button>();
        b->onClick = std::move(onClick);
        if (!key.empty()) {
            GameObject* caption = Fill(name + "Label", o);
            // Side margins are 12% of the button's height: a 640 x 180 button keeps 21.6 units
            // free at either end, leaving about 597 for the text.
            caption->GetComponent<RectTransform>()->Stretch(size.y * 0.12f, size.y * 0.12f, 0, 0);
            AddLabel(caption, key, fontSize, kWhite);
        }
        return b;
    }
    // A flag picture with its frame; the Image shows the sprite (the flag button's Image is the
    // one the GameManager sets).
    Image* FramedFlag(GameObject* o, SpritePtr sprite, float frame, bool raycastTarget = false) {
        Image* picture = AddImage(o, std::move(sprite), kWhite, raycastTarget);
        // The picture fills its box even when the sprite's proportions differ, so it reaches the
        // frame on all four sides.
        picture->preserveAspect = false;
        struct Edge {
            const char* name;
            Vector2 min, max;
        };
        // Each pair of anchors spans one side of the flag. The bars therefore follow the flag's
        // size without computing any length from it.
        const Edge edges[] = {{"frameTop", {0, 1}, {1, 1}}, {"frameBottom", {0, 0}, {1, 0}},
                              {"frameLeft", {0, 0}, {0, 1}}, {"frameRight", {1, 0}, {1, 1}}};
        for (const Edge& e : edges) {
            GameObject* bar = Element(e.name, o, {0.5f, 0.5f}, {0, 0}, {0, 0});
            auto* rt = bar->GetComponent<RectTransform>();
            rt->SetAnchors(e.min, e.max);
            // Equal y anchors mean the bar runs along the top or bottom. On the stretched axis
            // sizeDelta is added to the parent's length: with a frame of 6 the top bar is the
            // flag's width plus 12, and 6 thick. The extra length closes the corners, and the bar
            // lies half inside and half outside the edge.
            bool horizontal = e.min.y == e.max.y;
            rt->sizeDelta = horizontal ? Vector2{frame * 2, frame} : Vector2{frame, frame * 2};
            rt->anchoredPosition = {0, 0};
            AddImage(bar, platform::Resources::LoadSprite("Textures/ui/white"), kFlagFrame);
        }
        return picture;
    }
    Button* FlagButton(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, float height,
                       SpritePtr sprite, float frame, std::function<void()> onClick) {
        // The caller gives only the height; 104 makes a button about 151 wide.
        GameObject* o = Element(name, parent, anchor, position, {height * kFlagAspect, height});
        FramedFlag(o, std::move(sprite), frame, true);
        auto* b = o->AddComponent<Button>();
        b->onClick = std::move(onClick);
        return b;
    }
};

// A control's click runs a GameManager operation while the controller exists.
template <class F>
std::function<void()> Call(game::GameManager& gm, F f) {
    return [ref = platform::Ref<game::GameManager>(&gm), f] {
        if (game::GameManager* g = ref.get()) f(*g);
    };
}

void BuildMenu(Ui& ui, GameObject* root, GameObject* topLayer, game::GameManager& gm, CanvasObjects& out) {
    const Vector2 top{0.5f, 1.0f}, bottom{0.5f, 0.0f};

    gm.titleText = ui.Element("titleText", root, top, {0, -300}, {1000, 220});
    ui.AddLabel(gm.titleText.get(), "Title", 140, kWhite);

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
        Label* number = ui.AddLabel(ui.Fill(side == 0 ? "currentTrackText" : "nextTrackText", badge), "", 64, kWhite);
        number->SetText("1");
        (side == 0 ? gm.currentTrackText : gm.nextTrackText) = number;
    }
    // The caption sits on a tag of its own: the menu camera drifts past the white start gate
    // behind it, and white letters with a thin outline vanish on the beam.
    GameObject* captionTag = ui.Element("trackCaptionTag", track, {0.5f, 0.0f}, {0, -52}, {320, 60});
    ui.AddImage(captionTag, platform::Resources::LoadSprite("Textures/ui/roundedRect"), kTag);
    ui.AddLabel(ui.Fill("trackCaption", captionTag), "TrackCaption", 40, kWhite);

    // The player's name and flag.
    GameObject* nameBox = ui.Element("inputField", root, bottom, {70, 640}, {600, 120});
    ui.AddImage(nameBox, platform::Resources::LoadSprite("Textures/ui/roundedRect"), Color(0.05f, 0.16f, 0.38f, 0.6f), true);
    auto* field = nameBox->AddComponent<platform::InputField>();
    field->characterLimit = static_cast<int>(game::GameManager::maxPlayerNameLength);
    GameObject* nameText = ui.Fill("Text", nameBox);
    nameText->GetComponent<RectTransform>()->Stretch(24, 24, 0, 0);
    Label* typed = ui.AddLabel(nameText, "", 60, kWhite, TextAlignment::MiddleCenter, true);
    typed->richText = false;
    field->textComponent = typed;
    GameObject* hint = ui.Fill("Placeholder", nameBox);
    hint->GetComponent<RectTransform>()->Stretch(24, 24, 0, 0);
    Label* hintLabel = ui.AddLabel(hint, "EnterName", 56, Color(1, 1, 1, 0.5f), TextAlignment::MiddleCenter, false);
    field->placeholder = hintLabel;
    // The count of characters used shows at the field's right end while the name is typed.
    GameObject* count = ui.Element("Counter", nameBox, {1.0f, 0.0f}, {-60, 22}, {110, 40});
    Label* counter = ui.AddLabel(count, "", 30, kWhite, TextAlignment::MiddleRight, false);
    counter->SetEnabled(false);
    field->counter = counter;
    field->onEndEdit = [ref = platform::Ref<game::GameManager>(&gm)](const std::string& text) {
        if (game::GameManager* g = ref.get()) g->UpdatePlayerName(text);
    };
    gm.inputField = field;

    const auto& flags = platform::Resources::LoadSprites("Textures/flags");
    // The flag sits beside the name, and goes with it when the menu hides.
    SpritePtr defaultFlag = flags.size() > static_cast<size_t>(game::GameManager::defaultFlag) ? flags[game::GameManager::defaultFlag] : nullptr;
    gm.flagButton = ui.FlagButton("flagButton", nameBox, {0.0f, 0.5f}, {-100, 0}, 104, defaultFlag, 6,
                                  Call(gm, [](game::GameManager& g) { g.OpenFlagMenu(); }));

    // The start control appears when the level is ready.
    gm.startButton = ui.MakeButton("startButton", root, bottom, {0, 380}, {640, 180}, kGreen, "Start", 96,
                                   Call(gm, [](game::GameManager& g) { g.StartRace(); }), false)
                         ->gameObject();

    // Settings: a button at the top left and the panel sliding out below it, clear of the name
    // and flag.
    Button* settings = ui.MakeButton("settingsButton", root, {0.0f, 1.0f}, {150, -110}, {240, 110}, kBlue, "Settings", 44,
                                     Call(gm, [](game::GameManager& g) { g.ShowSettingsMenu(); }));
    gm.settingsButton = settings->gameObject();
    GameObject* settingsHolder = ui.Element("settingsHolder", root, {0.0f, 1.0f}, {0, -185}, {0, 250});
    settingsHolder->GetComponent<RectTransform>()->pivot = {0.0f, 1.0f};
    settingsHolder->transform().SetLocalScale({3, 3, 1});
    GameObject* panel = ui.Element("roundedRect", settingsHolder, {0.0f, 0.5f}, {-77, 0}, {130, 250});
    ui.AddImage(panel, platform::Resources::LoadSprite("Textures/ui/roundedRect"), kPanel, true);
    gm.roundedRect = panel;
    const Vector2 panelTop{0.5f, 1.0f};
    auto panelButton = [&](const std::string& name, float y, Color color, const std::string& key,
                           std::function<void()> click, bool active) {
        return ui.MakeButton(name, panel, panelTop, {6, y}, {112, 30}, color, key, 11, std::move(click), active);
    };
    auto vibrate = Call(gm, [](game::GameManager& g) { g.SwitchVibrate(); });
    auto sound = Call(gm, [](game::GameManager& g) { g.SwitchSound(); });
    gm.vibrateOnButton = panelButton("vibrateOnButton", -24, kGreen, "VibrationOn", vibrate, true)->gameObject();
    gm.vibrateOffButton = panelButton("vibrateOffButton", -24, kShadow, "VibrationOff", vibrate, false)->gameObject();
    gm.soundOnButton = panelButton("soundOnButton", -60, kGreen, "SoundOn", sound, true)->gameObject();
    gm.soundOffButton = panelButton("soundOffButton", -60, kShadow, "SoundOff", sound, false)->gameObject();
    ui.LabelElement("cameraCaption", panel, panelTop, {6, -92}, {112, 20}, "CameraCaption", 10, kInk);
    auto* view = panel->AddComponent<game::SettingsPanelView>();
    view->gameManager = &gm;
    view->optionsControl = settings->GetComponent<Image>();
    view->optionsClosed = kBlue;
    view->optionsOpen = kOrange;
    const char* viewKeys[4] = {"ViewNormal", "ViewClose", "ViewFar", "ViewFps"};
    for (int v = 0; v < 4; ++v) {
        Button* choice = panelButton(std::string("cameraView") + viewKeys[v], -118.0f - 32.0f * v, kOrange, viewKeys[v],
                                     Call(gm, [v](game::GameManager& g) {
                                         g.SwitchCameraMode(v);
                                         g.PlayButtonSound();
                                     }),
                                     true);
        view->viewChoices[static_cast<size_t>(v)] = choice->GetComponent<Image>();
        // A dot at the left end marks the chosen view as well as its colour does.
        GameObject* tick = ui.Element("chosen", choice->gameObject(), {0.0f, 0.5f}, {9, 0}, {8, 8});
        view->viewTicks[static_cast<size_t>(v)] = ui.AddImage(tick, platform::Resources::LoadSprite("Textures/ui/circle"), kWhite);
        out.cameraViewChoices.push_back(choice);
    }

    // The flag picker: one control per flag.
    GameObject* flagMenu = ui.Fill("flagMenu", topLayer, false);
    ui.AddImage(flagMenu, platform::Resources::LoadSprite("Textures/ui/white"), kDim, true);
    gm.flagMenu = flagMenu;
    // The caption and the grid sit on a sheet that covers the menu's title behind them: dimmed
    // only, the title showed through under the caption.
    constexpr int columns = 5;
    const int rows = (static_cast<int>(flags.size()) + columns - 1) / columns;
    const float sheetHeight = 280.0f + 150.0f * static_cast<float>(rows);
    GameObject* sheet = ui.Element("flagSheet", flagMenu, top, {0, -150.0f - sheetHeight * 0.5f}, {1020, sheetHeight});
    ui.AddImage(sheet, platform::Resources::LoadSprite("Textures/ui/roundedRect"), kSheet);
    ui.LabelElement("flagCaption", flagMenu, top, {0, -260}, {900, 120}, "ChooseFlag", 72, kWhite);
    for (size_t i = 0; i < flags.size(); ++i) {
        int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        int number = static_cast<int>(i);
        out.flagChoices.push_back(ui.FlagButton("flag" + std::to_string(i), flagMenu, top,
                                                {-400.0f + 200.0f * column, -430.0f - 150.0f * row}, 110, flags[i], 5,
                                                Call(gm, [number](game::GameManager& g) { g.SetFlag(number); })));
    }
    out.flagMenuClose = ui.MakeButton("flagMenuClose", flagMenu, bottom, {0, 200}, {500, 140}, kOrange, "Close", 72,
                                      Call(gm, [](game::GameManager& g) { g.CloseFlagMenu(); }));
}

void BuildRaceDisplay(Ui& ui, GameObject* root, GameObject* topLayer, game::GameManager& gm, CanvasObjects& out) {
    gm.startCountdown = ui.LabelElement("startCountdown", root, {0.5f, 0.5f}, {0, 120}, {900, 400}, "", 320, kWhite, false);
    gm.levelNumberText = ui.LabelElement("levelNumberText", root, {0.5f, 0.5f}, {0, 480}, {900, 160}, "", 110, kWhite, false);
    gm.playerPosition = ui.LabelElement("playerPosition", root, {0.0f, 1.0f}, {230, -330}, {420, 200}, "", 150, kWhite, false);
    gm.playerPosition->SetText("1");
    auto* motion = gm.playerPosition->gameObject()->AddComponent<game::PlaceLabelMotion>();
    motion->label = gm.playerPosition.get();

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
    auto marker = [&](const std::string& name, Color color, const char* place, float size) {
        GameObject* m = ui.Element(name, bar, {0.5f, 0.5f}, {-143, 0}, {size, size});
        ui.AddImage(m, platform::Resources::LoadSprite("Textures/ui/circle"), color);
        if (place) ui.AddLabel(ui.Fill(name + "Label", m), "", size * 0.6f, kWhite)->SetText(place);
        return m;
    };
    gm.thirdPlaceProgress = marker("thirdPlaceProgress", kBronze, "3", 14);
    gm.secondPlaceProgress = marker("secondPlaceProgress", kSilver, "2", 14);
    gm.firstPlaceProgress = marker("firstPlaceProgress", kGold, "1", 14);
    gm.playerProgress = marker("playerProgress", kBlue, nullptr, 18);
    ui.AddImage(ui.Element("playerRing", gm.playerProgress.get(), {0.5f, 0.5f}, {0, 0}, {22, 22}),
                platform::Resources::LoadSprite("Textures/ui/ring"), kWhite);
    // Pausing is part of the race display: shown from GO until the race is over.
    out.pauseButton = ui.MakeButton("pauseButton", bar, {1.0f, 0.5f}, {-14, -32}, {34, 34}, kShadow, "", 0,
                                    Call(gm, [](game::GameManager& g) { g.SwitchPauseState(); }));
    for (float x : {-5.0f, 5.0f})
        ui.AddImage(ui.Element("pauseBar", out.pauseButton->gameObject(), {0.5f, 0.5f}, {x, 0}, {5, 16}),
                    platform::Resources::LoadSprite("Textures/ui/white"), kWhite);
    gm.pauseButton = out.pauseButton->gameObject();

    // The drag hint after GO.
    GameObject* hint = ui.Element("slideToStart", root, {0.5f, 0.0f}, {0, 520}, {900, 300}, false);
    gm.slideToStart = hint;
    ui.LabelElement("slideText", hint, {0.5f, 1.0f}, {0, -40}, {900, 100}, "SlideToMove", 72, kWhite);
    GameObject* fingerHolder = ui.Element("fingerHolder", hint, {0.5f, 0.5f}, {0, -40}, {0, 0});
    fingerHolder->transform().SetLocalScale({3, 3, 1});
    GameObject* finger = ui.Element("slideFinger", fingerHolder, {0.5f, 0.5f}, {60, -0.5f}, {40, 50});
    ui.AddImage(finger, platform::Resources::LoadSprite("Textures/ui/finger"), kWhite);
    gm.slideFinger = finger;

    // The first flights' hint: a bubble by the landing marker, its arrow pointing at it, and a
    // hand in it sliding the way to drag. The hint places its parts on the marker's side.
    const Vector2 bubbleSize{580, 230};
    GameObject* flight = ui.Element("flightHint", root, {0.0f, 0.0f}, {540, 900}, {bubbleSize.x, bubbleSize.y + 65}, false);
    flight->GetComponent<RectTransform>()->pivot = {0.5f, 0.0f};
    auto* flightHint = root->AddComponent<game::FlightHint>();
    flightHint->gameManager = &gm;
    flightHint->hint = flight;
    GameObject* bubble = ui.Element("bubble", flight, {0.5f, 1.0f}, {0, 0}, bubbleSize);
    bubble->GetComponent<RectTransform>()->pivot = {0.5f, 1.0f};
    flightHint->bubble = bubble->GetComponent<RectTransform>();
    ui.AddImage(bubble, platform::Resources::LoadSprite("Textures/ui/roundedRect"), Color(0.05f, 0.16f, 0.38f, 0.85f));
    GameObject* flightText = ui.Fill("flightText", bubble);
    flightText->GetComponent<RectTransform>()->Stretch(24, 24, 110, 8);
    ui.AddLabel(flightText, "FlightHint", 50, kWhite);
    // The hand's row: a track to slide along, its arrow head on the side to drag to.
    GameObject* row = ui.Element("handRow", bubble, {0.5f, 0.0f}, {0, 62}, {440, 100});
    ui.AddImage(ui.Element("handTrack", row, {0.5f, 0.5f}, {0, 22}, {300, 8}),
                platform::Resources::LoadSprite("Textures/ui/white"), Color(1, 1, 1, 0.45f));
    for (size_t step = 0; step < flightHint->handArrowHead.size(); ++step) {
        GameObject* head = ui.Element("handArrowHead", row, {0.5f, 0.5f}, {0, 22}, {13, 40.0f - 13.0f * step});
        ui.AddImage(head, platform::Resources::LoadSprite("Textures/ui/white"), kGold);
        flightHint->handArrowHead[step] = head->GetComponent<RectTransform>();
    }
    // The fingertip touches the track.
    GameObject* hand = ui.Element("hand", row, {0.5f, 0.5f}, {0, -14}, {58, 76});
    flightHint->hand = hand->GetComponent<RectTransform>();
    flightHint->handImage = ui.AddImage(hand, platform::Resources::LoadSprite("Textures/ui/finger"), kWhite);
    // The arrow narrows to its tip, which is the hint's pivot.
    for (int step = 0; step < game::FlightHint::arrowSteps; ++step) {
        GameObject* bar = ui.Element("arrow", flight, {0.5f, 0.0f}, {0, 56.0f - 15.0f * step}, {72.0f - 18.0f * step, 16});
        ui.AddImage(bar, platform::Resources::LoadSprite("Textures/ui/white"), kGold);
        flightHint->arrow[static_cast<size_t>(step)] = bar->GetComponent<RectTransform>();
    }
    out.flightHint = flightHint;
    // After the hint in the frame, so it reads the hand's way of this frame.
    auto* slowMotion = root->AddComponent<game::FlightSlowMotion>();
    slowMotion->gameManager = &gm;
    slowMotion->hint = flightHint;
    out.flightSlowMotion = slowMotion;

    // Pause screen.
    GameObject* pause = ui.Fill("pauseScreen", topLayer, false);
    ui.AddImage(pause, platform::Resources::LoadSprite("Textures/ui/white"), kDim, true);
    ui.LabelElement("pausedText", pause, {0.5f, 0.5f}, {0, 250}, {900, 200}, "Paused", 140, kWhite);
    out.resumeButton = ui.MakeButton("resumeButton", pause, {0.5f, 0.5f}, {0, -50}, {560, 170}, kGreen, "Resume", 88,
                                     Call(gm, [](game::GameManager& g) { g.SwitchPauseState(); }));
    gm.pauseScreen = pause;
}

// The end screen: one row high up, under the progress bar, holds the medal (or, after a loss,
// the place number of the race display) and beside it the win word or the loss text; low on
// the screen the result (the player's place and the top three with their flags) and the
// continue or retry control. Between them the end camera shows the player's runner and the
// podium board, so nothing of the end screen covers the board's names and flags.
void BuildEndScreen(Ui& ui, GameObject* root, game::GameManager& gm) {
    const Vector2 top{0.5f, 1.0f}, bottom{0.5f, 0.0f};
    // The title row keeps to the top left with the place number and the medals (whose boxes
    // span 20 .. 440 and 135 .. 325 across), 90 units clear of the right edge like the results
    // below; its texts never wrap, a long one is drawn smaller.
    const Vector2 topLeft{0.0f, 1.0f};
    auto title = [&](const std::string& name, float left, const std::string& key, float fontSize, Color color) {
        constexpr float kRight = 990.0f;
        Label* label = ui.LabelElement(name, root, topLeft, {(left + kRight) * 0.5f, -330}, {kRight - left, 190}, key,
                                       fontSize, color, false);
        label->wordWrap = false;
        return label;
    };
    gm.winText = title("winText", 350, "", 150, kGold);
    gm.loseText = title("loseText", 460, "TryAgain", 120, kWhite);
    // Alone on the row, the loss text stands over the results, as wide as they are.
    gm.loseTextAlone = ui.LabelElement("loseTextAlone", root, top, {0, -330}, {900, 190}, "TryAgain", 120, kWhite, false);
    gm.loseTextAlone->wordWrap = false;
    auto medal = [&](const std::string& name, Color color, const char* place) {
        GameObject* m = ui.Element(name, root, {0.0f, 1.0f}, {230, -330}, {190, 190}, false);
        ui.AddImage(m, platform::Resources::LoadSprite("Textures/ui/medal"), color);
        ui.LabelElement(name + "Place", m, {0.5f, 0.5f}, {0, 0}, {140, 140}, "", 90, kWhite)->SetText(place);
        return m;
    };
    gm.goldMedal = medal("goldMedal", kGold, "1");
    gm.silverMedal = medal("silverMedal", kSilver, "2");
    gm.bronzeMedal = medal("bronzeMedal", kBronze, "3");

    GameObject* results = ui.Element("results", root, bottom, {0, 455}, {900, 250}, false);
    ui.AddImage(results, platform::Resources::LoadSprite("Textures/ui/roundedRect"), Color(0.05f, 0.16f, 0.38f, 0.94f));
    auto* panel = results->AddComponent<game::EndScreenResults>();
    panel->gameManager = &gm;
    ui.LabelElement("yourPlaceCaption", results, top, {-140, -42}, {520, 60}, "YourPlace", 42, kWhite);
    panel->placeNumber = ui.LabelElement("yourPlace", results, top, {270, -42}, {300, 70}, "", 62, kGold);
    const Color podiumColors[3] = {kGold, kSilver, kBronze};
    for (int i = 0; i < 3; ++i) {
        game::EndScreenResults::Row& row = panel->podium[static_cast<size_t>(i)];
        GameObject* line = ui.Element("podium" + std::to_string(i + 1), results, top, {0, -105.0f - 52.0f * i}, {840, 48});
        row.root = line;
        row.highlight = ui.AddImage(line, platform::Resources::LoadSprite("Textures/ui/roundedRect"), Color(1, 1, 1, 0.18f));
        GameObject* badge = ui.Element("place", line, {0.0f, 0.5f}, {40, 0}, {44, 44});
        ui.AddImage(badge, platform::Resources::LoadSprite("Textures/ui/circle"), podiumColors[i]);
        ui.AddLabel(ui.Fill("placeNumber", badge), "", 28, kWhite)->SetText(std::to_string(i + 1));
        GameObject* flag = ui.Element("flag", line, {0.0f, 0.5f}, {125, 0}, {38 * kFlagAspect, 38});
        row.flag = ui.FramedFlag(flag, nullptr, 3);
        row.name = ui.LabelElement("name", line, {0.0f, 0.5f}, {470, 0}, {580, 48}, "", 38, kWhite);
        row.name->alignment = TextAlignment::MiddleLeft;
        row.name->richText = false;
    }
    gm.endScreenResults = panel;

    auto next = Call(gm, [](game::GameManager& g) { g.ResetLevel(); });
    // After a friend's race, continue is the player's own next race (restart plays it again).
    auto ownNext = Call(gm, [](game::GameManager& g) {
        if (g.CurrentChallenge())
            g.LeaveChallenge();
        else
            g.ResetLevel();
    });
    gm.continueButton = ui.MakeButton("continueButton", root, bottom, {0, 165}, {620, 150}, kGreen, "Continue", 80, ownNext, false)
                            ->gameObject();
    gm.restartButton = ui.MakeButton("restartButton", root, bottom, {0, 165}, {620, 150}, kOrange, "Restart", 80, next, false)
                           ->gameObject();
    gm.shareButton = ui.MakeButton("shareButton", root, bottom, {420, 165}, {170, 150}, kBlue, "Share", 40,
                                   Call(gm, [](game::GameManager& g) { g.ShareRace(); }), false)
                         ->gameObject();
    gm.challengeResult = ui.LabelElement("challengeResult", root, bottom, {0, 625}, {1000, 70}, "", 46, kWhite, false);
    gm.challengeText = ui.LabelElement("challengeText", root, bottom, {0, 520}, {1000, 80}, "", 46, kWhite, false);
}

void BuildLoadingOverlay(Ui& ui, Scene& scene, game::GameManager& gm, CanvasObjects& out) {
    GameObject* root = scene.CreateGameObject("LoadingCanvas");
    auto* canvas = root->AddComponent<platform::Canvas>();
    canvas->sortingOrder = 10;
    canvas->screenMatchMode = platform::ScreenMatchMode::Expand;
    canvas->fitSafeArea = false;  // the backdrop covers the whole screen, notch included
    root->AddComponent<RectTransform>();
    auto* loading = root->AddComponent<game::LoadingScreen>();

    GameObject* overlay = ui.Fill("loadingOverlay", root);
    ui.AddImage(overlay, platform::Resources::LoadSprite("Textures/ui/white"), Color(0.05f, 0.33f, 0.62f, 1.0f), true);
    overlay->AddComponent<platform::ScreenCover>();  // nothing of the 3D view shows through it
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
    ui.AddLabel(text, "Loading", 72, kWhite);
    loading->loadingText = text;

    int index = 0;
    for (const std::string& tip : LoadingTipKeys()) {
        GameObject* panel = ui.Element("tip" + std::to_string(index++), root, {0.5f, 0.0f}, {0, 360}, {960, 300}, false);
        ui.AddImage(panel, platform::Resources::LoadSprite("Textures/ui/roundedRect"), Color(1, 1, 1, 0.18f));
        ui.LabelElement("tipCaption", panel, {0.5f, 1.0f}, {0, -40}, {600, 56}, "TipCaption", 40, kGold);
        GameObject* tipText = ui.Fill("tipText", panel);
        tipText->GetComponent<RectTransform>()->Stretch(40, 40, 24, 76);
        ui.AddLabel(tipText, tip, 52, kWhite);
        loading->tips.push_back(panel);
    }

    gm.theLoadingScreen = root;
    gm.loadingScreen = loading;
    out.loadingCanvas = root;
    out.loadingScreen = loading;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Adding a key adds a tip panel, and needs a matching entry in the string tables.
const std::vector<std::string>& LoadingTipKeys() {
    static const std::vector<std::string> tips = {"Tip1", "Tip2", "Tip3", "Tip4", "Tip5", "Tip6", "Tip7", "Tip8"};
    return tips;
}

CanvasObjects BuildCanvas(Scene& scene, game::GameManager& gm) {
    CanvasObjects out;
    Ui ui{scene};

    GameObject* root = scene.CreateGameObject("Canvas");
    // The portrait layout stays whole in any window: a wider screen widens the canvas and the
    // controls keep to their anchors.
    root->AddComponent<platform::Canvas>()->screenMatchMode = platform::ScreenMatchMode::Expand;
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
