/*
 * Gives each test its own save folder and a clean set of process-wide state, then drives the game
 * scene by calling Frame in a loop. SetUp has to run before Build, which hands saveDir to the
 * scene, and Build before any stepping, because the step helpers use scene and gm without a null
 * check. Waits given in seconds are turned into counted frames at 60 per second, so they do not
 * depend on the wall clock.
 */
#include "scene/GameSceneFixture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/services/Haptics.h"
#include "platform/ui/UiSystem.h"
#include "runners/PlayerScript.h"

void GameSceneFixture::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    saveDir = std::filesystem::temp_directory_path() /
              ("splashdash-gm-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
               std::to_string(::getpid()));
    // Process ids are reused, so a run that was cut short may have left a folder with this very
    // name, and its old save must not reach the new test.
    std::filesystem::remove_all(saveDir);
    std::filesystem::create_directories(saveDir);
    platform::Random::InitState(7);
    platform::Input::Reset();
    platform::UiSystem::Reset();
    platform::Application::quitRequested = false;
    platform::Application::leaveRequested = false;
    if (auto* audio = platform::Audio::recorder()) audio->Clear();
    if (auto* haptics = platform::Haptics::recorder()) haptics->Clear();
    platform::Log::SetSink([this](platform::LogLevel, std::string_view line) { logLines.emplace_back(line); });
}

void GameSceneFixture::TearDown() {
    // The scene goes first, while the log sink and the save folder are still there for whatever
    // its destruction logs or writes.
    scene.reset();
    // The recorders and the quit flag are process-wide: leave them as the next test expects.
    if (auto* audio = platform::Audio::recorder()) audio->Clear();
    if (auto* haptics = platform::Haptics::recorder()) haptics->Clear();
    platform::Application::quitRequested = false;
    platform::Application::leaveRequested = false;
    platform::Log::SetSink({});
    platform::UiSystem::Reset();
    platform::Input::Reset();
    std::filesystem::remove_all(saveDir);
}

void GameSceneFixture::Build() {
    scene = std::make_unique<platform::Scene>();
    game = scene::BuildGameScene(*scene, {SPLASHDASH_TEST_DATA_DIR, saveDir.string(), nullptr});
    // A failed ASSERT leaves only Build, not the test that called it.
    ASSERT_TRUE(game.ok) << game.error;
    gm = game.gameManager;
    ASSERT_NE(gm, nullptr);
}

void GameSceneFixture::WriteSave(const std::string& json) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // Build runs.
    std::ofstream(saveDir / "save.json") << json;
}

std::string GameSceneFixture::ReadSaveFile() const {
    // A missing file gives an empty string, not an error.
    std::ifstream in(saveDir / "save.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void GameSceneFixture::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) scene->Frame(platform::Time::fixedDeltaTime);
}

// Adding 0.5 before the cast rounds to the nearest frame: 0.6 s is 36 frames even if the product
// falls just under 36.
void GameSceneFixture::StepSeconds(float seconds) { StepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

bool GameSceneFixture::StepUntil(const std::function<bool()>& done, float maxSeconds) {
    // 5 s allows 300 frames. The condition is first checked after one frame, so one that already
    // holds still costs a frame.
    int frames = static_cast<int>(maxSeconds * 60.0f);
    for (int i = 0; i < frames; ++i) {
        scene->Frame(platform::Time::fixedDeltaTime);
        if (done()) return true;
    }
    return false;
}

bool GameSceneFixture::StepToMenu(float maxSeconds) {
    return StepUntil([this] { return gm->IsMenuOpen(); }, maxSeconds);
}

bool GameSceneFixture::StartRaceToGo() {
    gm->StartRace();
    return StepUntil([this] { return gm->race.raceStarted; }, 5.0f);
}

void GameSceneFixture::LoseInWater() {
    gm->GetPlayerScript()->inWater = true;
    StepSeconds(0.5f);
    gm->EndScreen(false);
}

bool GameSceneFixture::Logged(const std::string& text) const {
    for (const std::string& line : logLines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}
