// Feeds arbitrary bytes to the save store as save.json: loading must never crash, hang or
// grow without bound, and whatever the store read back must survive its own save and reload.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/SaveStore.h"

namespace fs = std::filesystem;
using platform::SaveStore;

namespace {

// Rules like the game's, so the repair paths are fuzzed too.
platform::SaveSchema Schema() {
    using Rule = platform::SaveKeyRule;
    return {{"TrackLevel", Rule::Int(1, 1000000)}, {"RaceLevel", Rule::Int(1, 5)},
            {"TotalPlays", Rule::Int(0, 1000000000)}, {"PlayerName", Rule::String()},
            {"VibrateOff", Rule::Bool()}, {"Volume", Rule::Float(0.0f, 1.0f)}};
}

// The keys the game reads, and one it never writes.
const char* const keys[] = {"TrackLevel", "RaceLevel", "TotalPlays", "SetFlag", "PlayerName",
                            "VibrateOff", "SoundOff",   "Volume",     "Unknown"};

struct Reading {
    int ints[std::size(keys)];
    float floats[std::size(keys)];
    std::string strings[std::size(keys)];
    bool bools[std::size(keys)];
    bool has[std::size(keys)];
};

Reading Read(const SaveStore& store) {
    Reading r;
    for (size_t i = 0; i < std::size(keys); ++i) {
        r.ints[i] = store.GetInt(keys[i], -7);
        r.floats[i] = store.GetFloat(keys[i], -7.0f);
        r.strings[i] = store.GetString(keys[i], "-");
        r.bools[i] = store.GetBool(keys[i], true);
        r.has[i] = store.HasKey(keys[i]);
    }
    return r;
}

// One folder per fuzzing process, named by its id. libFuzzer may end a process without running
// exit handlers, so each start clears the folders of processes that are gone.
const fs::path& Directory() {
    static const fs::path dir = [] {
        // tmpfs where there is one: the store syncs every write to the disk.
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        const std::string prefix = "splashdash-fuzz-save-";
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(base, ec)) {
            std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) != 0) continue;
            long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
            if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ec);
        }
        fs::path own = base / (prefix + std::to_string(::getpid()));
        fs::create_directories(own, ec);
        if (ec) ::abort();
        return own;
    }();
    return dir;
}

void Check(bool fact, const char* what) {
    if (fact) return;
    std::fprintf(stderr, "save store fuzzer: %s\n", what);
    ::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& dir = Directory();
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
    std::ofstream(dir / SaveStore::fileName, std::ios::binary).write(reinterpret_cast<const char*>(data), size);

    Reading before;
    {
        SaveStore store(dir, Schema());
        before = Read(store);
        Check((before.ints[1] >= 1 && before.ints[1] <= 5) || before.ints[1] == -7, "RaceLevel left its range");
        Check(before.ints[0] >= 1 || before.ints[0] == -7, "TrackLevel left its range");
        Check((before.floats[7] >= 0.0f && before.floats[7] <= 1.0f) || before.floats[7] == -7.0f, "Volume left its range");
        SaveStore::Transaction one(store);
        store.SetInt("FuzzMarker", 1);  // forces a write of everything it kept
        Check(one.Commit(), "a save into a writable folder failed");
    }
    SaveStore reloaded(dir, Schema());
    Reading after = Read(reloaded);
    Check(reloaded.GetInt("FuzzMarker") == 1, "the marker did not survive a reload");
    for (size_t i = 0; i < std::size(keys); ++i) {
        Check(before.has[i] == after.has[i], "a key appeared or vanished across a save");
        Check(before.ints[i] == after.ints[i], "an int changed across a save");
        Check(before.floats[i] == after.floats[i] || (before.floats[i] != before.floats[i]),
              "a float changed across a save");
        Check(before.strings[i] == after.strings[i], "a string changed across a save");
        Check(before.bools[i] == after.bools[i], "a bool changed across a save");
    }
    return 0;
}
