#include "SaveClaim.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "game/SaveKeys.h"
#include "platform/core/Log.h"
#include "platform/services/Localization.h"
#include "platform/services/SaveLock.h"
#include "platform/services/SaveStore.h"

#ifdef SPLASHDASH_HAS_APP
#include "platform/app/SaveOwnership.h"
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

// How long a copy that takes over waits for the owner, which answers within half a second
// when it runs at all. (A browser's tabs hand over through the page instead.)
[[maybe_unused]] constexpr auto kHandOverWait = std::chrono::seconds(10);
[[maybe_unused]] constexpr auto kHandOverPoll = std::chrono::milliseconds(20);

void Say(const std::string& key, const std::string& detail = {}) {
    std::string line = "splashdash: " + platform::Localization::Get(key);
    if (!detail.empty()) line += " (" + detail + ")";
    std::fprintf(stderr, "%s\n", line.c_str());
}

std::shared_ptr<platform::SaveStore> StoreOn(const std::string& saveDir, std::unique_ptr<platform::SaveLock> lock) {
    return std::make_shared<platform::SaveStore>(saveDir, game::GameSaveSchema(), std::move(lock));
}

#ifdef __EMSCRIPTEN__
std::shared_ptr<platform::SaveStore> pageStore;
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// The page's hand-over to another tab (web/save-lock.js): the last progress is written (the page
// then copies it to IndexedDB and lets go of its lock), this tab writes no more and stops.
extern "C" EMSCRIPTEN_KEEPALIVE void SplashdashHandOverSave() {
    if (!pageStore || pageStore->handedOver()) return;
    pageStore->HandOver();
    emscripten_pause_main_loop();
    platform::ShowSaveHandedOver(platform::Localization::Get("SaveHandedOver"));
}
#endif

SaveClaim ClaimSave(const std::string& saveDir, [[maybe_unused]] bool headless, bool takeOver) {
    SaveClaim claim;
#ifdef __EMSCRIPTEN__
    // Every tab has a file system of its own: the page's lock says which one owns the save.
    (void)headless;
    (void)takeOver;
    if (platform::SaveHeldByAnotherTab()) {
        platform::ShowSaveHeldElsewhere(platform::Localization::Get("SaveOpenElsewhere"),
                                        platform::Localization::Get("SaveTakeOver"));
        return claim;  // the page stays, with its notice
    }
    claim.store = pageStore = StoreOn(saveDir, nullptr);
    return claim;
#else
    std::string why;
    platform::SaveLock::Refusal refusal;
    std::unique_ptr<platform::SaveLock> lock = platform::SaveLock::TryTake(saveDir, why, &refusal);
    if (!lock && refusal == platform::SaveLock::Refusal::Unavailable) {
        // A folder this copy may not write to: no copy can save there, so none can overwrite
        // another's progress; the store says what it cannot do.
        platform::Log::Warning("save: playing without the save folder's lock: " + why);
    } else if (!lock) {
#ifdef SPLASHDASH_HAS_APP
        if (!headless)
            takeOver = platform::AskToTakeOver(platform::Localization::Get("Title"),
                                               platform::Localization::Get("SaveOpenElsewhere"),
                                               platform::Localization::Get("SaveTakeOver"),
                                               platform::Localization::Get("SaveQuit"));
#endif
        if (!takeOver) {
            Say("SaveOpenElsewhere", why);
            claim.exitCode = SaveClaim::inUseExitCode;
            return claim;
        }
        std::string error;
        if (!platform::SaveLock::AskForHandOver(saveDir, error)) {
            Say("SaveNotHandedOver", error);
            claim.exitCode = SaveClaim::inUseExitCode;
            return claim;
        }
        const auto deadline = std::chrono::steady_clock::now() + kHandOverWait;
        while (!(lock = platform::SaveLock::TryTake(saveDir, why)) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(kHandOverPoll);
        if (!lock) {
            platform::SaveLock::WithdrawRequest(saveDir);
            Say("SaveNotHandedOver", why);
            claim.exitCode = SaveClaim::inUseExitCode;
            return claim;
        }
    }
    claim.store = StoreOn(saveDir, std::move(lock));
    return claim;
#endif
}

bool SaveHandedOver(platform::SaveStore& store) {
    if (store.handedOver() || !store.HandOverIfAsked()) return false;
    Say("SaveHandedOver");
    return true;
}
