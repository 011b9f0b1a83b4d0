// A race from a friend: a challenge code builds the sender's track from the sender's level seed
// and is played once from the menu, beside the player's own progress, never instead of it.
#include <cstdio>
#include <string>

#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Localization.h"
#include "platform/services/Share.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "runners/PlayerScript.h"

namespace game {
namespace {

// Takes a decoded challenge from PlayChallenge through pendingChallenge into challenge, where its
// levels stand in for the player's own until LeaveChallenge puts those back and rebuilds the
// level. ApplyPendingChallenge is the step between, and it keeps the own levels before overwriting
// them. While challenge is set, the menu text, the result text and the end buttons take their
// challenge form. The helpers here fill the named fields of localized texts; a field the text
// lacks is skipped.
std::string Replace(std::string text, const std::string& field, const std::string& value) {
    const size_t at = text.find(field);
    if (at != std::string::npos) text.replace(at, field.size(), value);
    return text;
}

// "3rd" in English, "3." in German: the tables say how a place is written.
std::string PlaceText(int place) {
    // Places ending in 11, 12 or 13 keep the general key although their last digit is 1, 2 or 3:
    // 12 uses PlaceOrdinal, while 22 uses PlaceOrdinal2.
    const int lastTwo = place % 100;
    const char* key = "PlaceOrdinal";
    if (lastTwo < 11 || lastTwo > 13) {
        if (place % 10 == 1) key = "PlaceOrdinal1";
        if (place % 10 == 2) key = "PlaceOrdinal2";
        if (place % 10 == 3) key = "PlaceOrdinal3";
    }
    return Replace(platform::Localization::Get(key), "{n}", std::to_string(place));
}

// "61.2 s", or "out" for a runner who was eliminated.
std::string ResultText(int place, bool out, int tenths) {
    // Tenths stay whole numbers, so 612 splits into 61 and 2 without any float formatting. For a
    // runner who is out, tenths is ignored.
    std::string time = out ? platform::Localization::Get("ChallengeOut")
                           : Replace(Replace(platform::Localization::Get("ChallengeSeconds"), "{s}", std::to_string(tenths / 10)),
                                     "{d}", std::to_string(tenths % 10));
    return PlaceText(place) + ", " + time;
}

void SetButtonText(const platform::Ref<platform::GameObject>& button, const std::string& key) {
    if (!button) return;
    if (auto* label = button->GetComponentInChildren<platform::Label>(true)) label->SetText(platform::Localization::Get(key));
}

void Place(const platform::Ref<platform::GameObject>& control, platform::Vector2 at, platform::Vector2 size) {
    if (!control) return;
    if (auto* rect = control->GetComponent<platform::RectTransform>()) {
        rect->anchoredPosition = at;
        rect->sizeDelta = size;
    }
}

}  // namespace

bool GameManager::PlayChallenge(const std::string& code) {
    const game::ChallengeRead read = game::ReadChallengeCode(code, static_cast<int>(Tracks.size()));
    if (!read.ok()) {
        // A refusal leaves pendingChallenge and a running challenge untouched. The message stays
        // until a later code is accepted.
        challengeMessage = Localized(game::ChallengeErrorKey(read.error));
        platform::Log::Warning(std::string("Challenge code refused (") + game::ChallengeErrorKey(read.error) + ")");
        ShowChallengeOnMenu();
        return false;
    }
    pendingChallenge = read.challenge;
    challengeMessage.clear();
    // On the menu the level is built again for it; before start-up the start-up builds it.
    if (IsMenuOpen()) ResetLevel();
    return true;
}

void GameManager::ApplyPendingChallenge() {
    if (!pendingChallenge) return;
    // Save the own levels only when no challenge is running. With own track level 7, a second
    // challenge taken over a first would otherwise store the first friend's level as the player's.
    if (!challenge) {
        ownTrackLevel = race.trackLevel;
        ownRaceLevel = raceLevel;
    }
    challenge = pendingChallenge;
    pendingChallenge.reset();
    race.trackLevel = challenge->trackLevel;
    race.trackLevelActual = challenge->trackTemplate;
    raceLevel = challenge->raceLevel;
    platform::Log::Info("Challenge from " + challenge->name + ": track " + std::to_string(race.trackLevelActual) +
                        ", race " + std::to_string(raceLevel));
}

void GameManager::LeaveChallenge() {
    if (!challenge) return;
    challenge.reset();
    race.trackLevel = ownTrackLevel;
    // Only trackLevel and raceLevel were saved, so the actual track is worked out again. All three
    // must be back before ResetLevel builds from them.
    race.trackLevelActual = TrackLevelActualFor(race.trackLevel, static_cast<int>(Tracks.size()));
    raceLevel = ownRaceLevel;
    ResetLevel();
}

void GameManager::ShowChallengeOnMenu() {
    if (!challengeText) return;
    std::string text = challengeMessage;
    // A running challenge takes precedence over a refusal message; with neither, the text is empty
    // and the label is switched off.
    if (challenge) {
        text = Replace(Replace(Localized("ChallengeFrom"), "{name}", challenge->name), "{result}",
                       ResultText(challenge->place, challenge->out, challenge->finishTenths));
    }
    challengeText->SetText(text);
    challengeText->SetEnabled(!text.empty());
}

void GameManager::ShowChallengeResult() {
    if (!challengeResult) return;
    if (!challenge) {
        challengeResult->SetEnabled(false);
        return;
    }
    const runners::PlayerScript* player = GetPlayerScript();
    const bool finished = player && player->finishedRace;
    // Someone who did not finish is shown at their current position, or at the last place if there
    // is no player.
    const int place = finished ? player->finishPosition : (player ? player->position : game::challengeMaxPlace);
    // Rounds to the nearest tenth: 61.27 s gives 613. A negative time means none was noted.
    const int tenths = playerFinishSeconds >= 0.0f ? static_cast<int>(playerFinishSeconds * 10.0f + 0.5f) : 0;
    std::string text = Localized("ChallengeResult");
    text = Replace(text, "{you}", ResultText(place, !finished, tenths));
    text = Replace(text, "{name}", challenge->name);
    text = Replace(text, "{them}", ResultText(challenge->place, challenge->out, challenge->finishTenths));
    challengeResult->SetText(text);
    challengeResult->SetEnabled(true);
}

void GameManager::LayOutEndControls() {
    // In a challenge both ways on are offered: the same race again, or the player's own.
    const bool both = challenge.has_value();
    // Side by side, the centres are 330 apart and each button is 300 wide, leaving a gap of 30.
    // Otherwise both get the same wide spot, which works because EndScreen then activates just one
    // of them.
    Place(restartButton, {both ? -165.0f : 0.0f, 165.0f}, {both ? 300.0f : 620.0f, 150.0f});
    Place(continueButton, {both ? 165.0f : 0.0f, 165.0f}, {both ? 300.0f : 620.0f, 150.0f});
    SetButtonText(restartButton, both ? "ChallengeAgain" : "Restart");
    SetButtonText(continueButton, both ? "ChallengeOwn" : "Continue");
}

void GameManager::NoteFinishTime() {
    // A negative playerFinishSeconds means not yet noted, so repeated calls keep the first finish
    // time.
    if (!race.raceStarted || playerFinishSeconds >= 0.0f) return;
    const runners::PlayerScript* player = GetPlayerScript();
    if (player && player->finishedRace)
        playerFinishSeconds = static_cast<float>(platform::Time::timeAsDouble() - raceStartTime);
}

void GameManager::ShareRace() {
    if (lastRaceCode.empty()) return;
    PlayButtonSound();
    const platform::ShareResult result = platform::Share::Send(Localized("ShareText"), ChallengeLink(lastRaceCode));
    // In a challenge this label holds the comparison with the friend, so the share status must not
    // overwrite it.
    if (challengeResult && !challenge) {
        challengeResult->SetText(Localized(result == platform::ShareResult::failed ? "ShareFailed" : "ShareSent"));
        challengeResult->SetEnabled(true);
    }
}

std::string GameManager::ChallengeLink(const std::string& code) {
    return std::string(SPLASHDASH_SHARE_ADDRESS) + "?challenge=" + game::ChallengeQueryValue(code);
}

}  // namespace game
