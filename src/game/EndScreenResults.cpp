/*
 * Fills the end screen's place number and three podium rows from the runners' current state, and
 * repeats this on a timer while the component is updated. Each pass copies every runner into a
 * common record, sorts the records and writes the first three to the rows, naming only those who
 * have finished. Enabling the component hides the AI runners' world labels and disabling it shows
 * them again, so the two calls must stay paired. Without a game manager, neither the rows nor the
 * labels are touched.
 */
#include "game/EndScreenResults.h"

#include <algorithm>
#include <string>

#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/services/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"
#include "platform/visual/WorldLabel.h"
#include "runners/ComputerScript.h"
#include "runners/PlayerScript.h"

namespace game {

namespace {

constexpr float kRefreshSeconds = 0.5f;
// A place nobody has finished in yet: the race for it is still on.
constexpr const char* kStillRacing = "\u2026";
constexpr float kStillRacingAlpha = 0.6f;

// What the panel needs of a runner, whichever class drives it.
struct Standing {
    // Borrowed from the manager's list and used only within one Show call.
    const platform::GameObject* runner = nullptr;
    int finishPosition = 0;  // 0: not finished
    int position = 0;
    bool out = false;        // in the water: behind everyone still racing
    bool isPlayer = false;
};

// Returns false for null or for an object with neither script, and then leaves the record
// untouched. A finish position counts only once the runner's finished flag is set; until then it
// is recorded as 0, which the sort and the rows read as still racing.
bool ReadStanding(const platform::GameObject* runner, Standing& out) {
    if (!runner) return false;
    if (const auto* ai = runner->GetComponent<runners::ComputerScript>()) {
        out = {runner, ai->finishedRace ? ai->finishPosition : 0, ai->position, ai->inWater, false};
        return true;
    }
    if (const auto* player = runner->GetComponent<runners::PlayerScript>()) {
        out = {runner, player->finishedRace ? player->finishPosition : 0, player->position, player->inWater, true};
        return true;
    }
    return false;
}

// Finishers by their finishing place, then runners still racing by place, then those out.
bool Ahead(const Standing& a, const Standing& b) {
    // Example: a finisher in place 2 comes before a racer in position 1, and that racer before a
    // runner in the water whose position is 1 as well. Finishing is tested first, so the water
    // flag does not matter for a finisher.
    bool af = a.finishPosition > 0, bf = b.finishPosition > 0;
    if (af != bf) return af;
    if (af) return a.finishPosition < b.finishPosition;
    if (a.out != b.out) return !a.out;
    return a.position < b.position;
}

// The runner must not be null, which holds for any record ReadStanding accepted. A missing label
// gives an empty name and a missing sprite a null flag.
void NameAndFlag(const platform::GameObject* runner, std::string& name, platform::SpritePtr& flag) {
    const platform::TextRenderer* label = nullptr;
    const platform::SpriteRenderer* sprite = nullptr;
    if (const auto* ai = runner->GetComponent<runners::ComputerScript>()) {
        label = ai->myName.get();
        sprite = ai->flag.get();
    } else if (const auto* player = runner->GetComponent<runners::PlayerScript>()) {
        label = player->myName.get();
        sprite = player->flag.get();
    }
    name = label ? label->text : std::string();
    flag = sprite ? sprite->sprite : nullptr;
}

}  // namespace

void EndScreenResults::Show() {
    // Set before the manager is tested, so a panel without one tries again after the interval and
    // not on every frame.
    refreshIn_ = kRefreshSeconds;
    GameManager* gm = gameManager.get();
    if (!gm) return;

    constexpr size_t kMaxRunners = 64;
    std::array<Standing, kMaxRunners> standings{};
    size_t count = 0;
    // The count moves on only when a record was filled, so skipped objects leave no gaps. Runners
    // beyond the 64th are dropped before sorting.
    for (const platform::GameObject* runner : gm->AllRunners())
        if (count < kMaxRunners && ReadStanding(runner, standings[count])) ++count;
    std::sort(standings.begin(), standings.begin() + static_cast<std::ptrdiff_t>(count), Ahead);

    if (placeNumber) {
        const runners::PlayerScript* player = gm->GetPlayerScript();
        // A recorded finish wins over the water flag, and the live position is the last resort.
        // With no player the text stays as it was.
        if (player && player->finishedRace && player->finishPosition > 0)
            placeNumber->SetText(std::to_string(player->finishPosition));
        else if (player && player->inWater)
            placeNumber->SetText(platform::Localization::Get("Eliminated!"));
        else if (player)
            placeNumber->SetText(std::to_string(player->position));
    }
    // A place is named once a runner has finished in it: the runners still racing would trade
    // the rows among themselves until the last of them is in.
    for (size_t i = 0; i < podium.size(); ++i) {
        Row& row = podium[i];
        // With fewer than three runners the spare rows are switched off and their contents left
        // alone.
        bool shown = i < count;
        if (row.root) row.root->SetActive(shown);
        if (!shown) continue;
        // Finishers sort first, so decided rows are at the top: with one runner in, row one has a
        // name and the other two show the ellipsis.
        const bool decided = standings[i].finishPosition > 0;
        std::string name = kStillRacing;
        platform::SpritePtr flag;
        if (decided) NameAndFlag(standings[i].runner, name, flag);
        if (row.name) {
            row.name->SetText(name);
            // Alpha is written on both paths because the rows are reused: a row dimmed earlier
            // must become opaque once its place is decided.
            row.name->color.a = decided ? 1.0f : kStillRacingAlpha;
        }
        if (row.flag) {
            row.flag->sprite = flag;
            row.flag->gameObject()->SetActive(decided);
        }
        if (row.highlight) row.highlight->SetEnabled(decided && standings[i].isPlayer);
    }
}

void EndScreenResults::LateUpdate() {
    // The countdown starts at zero, so if Show has not been called yet, the first update fills the
    // panel at once.
    refreshIn_ -= platform::Time::deltaTime();
    if (refreshIn_ <= 0.0f) Show();
}

void EndScreenResults::OnEnable() { SetFieldLabelsHidden(true); }

void EndScreenResults::OnDisable() { SetFieldLabelsHidden(false); }

void EndScreenResults::SetFieldLabelsHidden(bool hidden) {
    GameManager* gm = gameManager.get();
    if (!gm) return;
    // Only objects with the AI script are touched, which leaves the player's label alone. The
    // runners are looked up afresh on each call, so one that joins while the panel is up keeps its
    // label as it is.
    for (platform::GameObject* runner : gm->AllRunners())
        if (runner && runner->GetComponent<runners::ComputerScript>())
            for (platform::WorldLabel* label : runner->GetComponentsInChildren<platform::WorldLabel>(true)) label->hidden = hidden;
}

}  // namespace game
