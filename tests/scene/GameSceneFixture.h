#pragma once
// The real game scene, headless: BuildGameScene into a fresh Scene with its own save folder,
// stepped in frames of exactly 1/60 s. Tests drive it through the GameManager's operations.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "platform/core/Scene.h"
#include "scene/GameScene.h"

class GameSceneFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the scene; the save folder may be filled beforehand through Store() or WriteSave().
    void Build();
    // A save file as the player's device would hold it, written before Build().
    void WriteSave(const std::string& json);
    std::string ReadSaveFile() const;

    void StepFrames(int frames);
    void StepSeconds(float seconds);
    // Steps until `done` holds (checked after each frame); false when `maxSeconds` pass first.
    bool StepUntil(const std::function<bool()>& done, float maxSeconds);
    // Start-up or reset until the menu is open.
    bool StepToMenu(float maxSeconds = 30.0f);
    // StartRace and the countdown, up to the GO step.
    bool StartRaceToGo();
    // The player falls in the water: the standings pass writes the eliminated text, then the
    // end screen of a lost race opens.
    void LoseInWater();

    // Log lines written since SetUp.
    bool Logged(const std::string& text) const;

    std::filesystem::path saveDir;
    std::unique_ptr<platform::Scene> scene;
    scene::GameScene game;
    game::GameManager* gm = nullptr;
    std::vector<std::string> logLines;
};
