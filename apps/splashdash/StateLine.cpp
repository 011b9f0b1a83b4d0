/*
 * Gathers the controls, race switches and runner position into one JSON object per call, with
 * PageRect returning each control's value as finished JSON text, an array or null, which the
 * format inserts without quotes.
 */
#include "StateLine.h"

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Screen.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "runners/PlayerScript.h"

namespace {

// The rectangle of a control in screen pixels from the top left while it shows, else "null".
std::string PageRect(const platform::GameObject* control) {
    const platform::RectTransform* rect = control && control->activeInHierarchy() ? control->GetComponent<platform::RectTransform>() : nullptr;
    if (!rect) return "null";
    platform::Rect r = rect->ScreenRect();
    char buffer[96];
    // ScreenRect counts y up from the bottom edge, so it is flipped here: on a screen 800 high, y
    // 100 and height 50 give 650 from the top.
    std::snprintf(buffer, sizeof buffer, "[%.1f,%.1f,%.1f,%.1f]", r.x, platform::Screen::height() - r.y - r.height, r.width, r.height);
    return buffer;
}

}  // namespace

void PrintStateLine(const game::GameManager& gm) {
    // Both vibrate buttons share one field: the one matching the current setting is reported.
    const platform::GameObject* vibrate = gm.race.vibrateOff ? gm.vibrateOffButton.get() : gm.vibrateOnButton.get();
    const platform::GameObject* name = gm.inputField ? gm.inputField->gameObject() : nullptr;
    const runners::PlayerScript* player = gm.GetPlayerScript();
    float offset = player && player->character ? player->character->transform().LocalPosition().y : 0.0f;
    // dump() adds the quotes and escapes, so a quote or line break in the name cannot break the
    // line.
    std::printf("{\"event\":\"state\",\"startButton\":%s,\"settingsButton\":%s,\"vibrateButton\":%s,\"nameField\":%s,"
                "\"paused\":%s,\"vibrateOff\":%s,\"name\":%s,\"offset\":%.4f,\"distance\":%.3f,\"frame\":%lld}\n",
                PageRect(gm.startButton.get()).c_str(), PageRect(gm.settingsButton.get()).c_str(), PageRect(vibrate).c_str(),
                PageRect(name).c_str(), gm.race.isPaused ? "true" : "false", gm.race.vibrateOff ? "true" : "false",
                nlohmann::json(gm.PlayerName()).dump().c_str(), offset, player ? player->distanceTravelled : 0.0f,
                static_cast<long long>(platform::Time::frameCount()));
    // Piped stdout is usually block-buffered, so without the flush a waiting reader could stall.
    std::fflush(stdout);
}
