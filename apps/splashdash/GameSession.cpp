/*
 * Sets up one play of the game and watches its frames. Build claims the save folder, builds the
 * scene on the claimed store, then hooks the reports, the autopilot and the race counter onto the
 * game manager. The play loop then calls FrameDone, or FrameDrawn, which times the frame and
 * passes on to FrameDone; both use the race counter and the store that Build sets up.
 */
#include "GameSession.h"

#include <filesystem>
#include <iostream>

#include "SaveClaim.h"

#include "game/AutoPilot.h"
#include "game/GameManager.h"
#include "game/LevelLayout.h"
#include "platform/services/Localization.h"
#include "platform/services/SaveStore.h"

GameSession::GameSession(const Options& options_, StartupReport& startup)
    : options(options_), startup_(startup), report_(std::cout) {}

int GameSession::Build(std::string& error) {
    scene::GameSceneOptions sceneOptions;
    sceneOptions.dataDir = options.dataDir.empty() ? SPLASHDASH_DATA_DIR : options.dataDir;
    sceneOptions.saveDir = options.saveDir.empty() ? DefaultSaveDir() : options.saveDir;
    if (sceneOptions.saveDir.empty()) {
        error = "no folder for the save file; pass --save-dir DIR";
        return 1;
    }
    // One game at a time on a save folder: a second copy stops here with its reason.
    platform::Localization::SetDirectory(std::filesystem::path(sceneOptions.dataDir) / "strings");
    // The strings folder is set before this call because a refusal is worded through Localization.
    SaveClaim claim = ClaimSave(sceneOptions.saveDir, options.headless, options.takeOver);
    // In a browser tab that does not own the save the exit code is 0, so Build returns 0 with gm
    // still null.
    if (!claim.store) return claim.exitCode;
    sceneOptions.saveStore = claim.store;

    game = scene::BuildGameScene(scene, sceneOptions);
    if (!game.ok) {
        error = game.error;
        return 1;
    }
    gm = game.gameManager;
    if (options.report) {
        gm->report = &report_;
        reportOut_ = &std::cout;
    }
    gm->onLevelBuilt = [this](const game::LevelLayout& layout) {
        startup_.LevelBuilt();
        if (options.dumpLevel) std::cout << layout.ToJsonLine() << std::endl;
    };
    if (options.autoplay && gm->Player) gm->Player->AddComponent<game::AutoPilot>()->manager = gm;
    if (options.challenge) gm->PlayChallenge(*options.challenge);
    races_ = std::make_unique<RaceCounter>(*gm);
    return 0;
}

bool GameSession::FrameDone(long frame) {
    startup_.FrameDone(*gm, frame, reportOut_);
    memory_.FrameDone(*gm, frame, reportOut_);
    // The race count steps first, so in the frame that completes it no hand-over is looked for.
    return races_->Step(options.races) || SaveHandedOver(*game.saveStore);
}

bool GameSession::FrameDrawn() {
    auto now = std::chrono::steady_clock::now();
    // The first drawn frame has no predecessor to measure from, so timing starts with the second.
    if (options.report && framesDrawn_ > 0) report_.FrameDone(std::chrono::duration<float, std::milli>(now - lastDrawn_).count());
    lastDrawn_ = now;
    return FrameDone(++framesDrawn_);
}

void GameSession::Save() {
    if (game.saveStore) game.saveStore->Save();
}
