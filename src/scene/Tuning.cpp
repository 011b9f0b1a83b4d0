/*
 * Reads optional settings from a JSON file over defaults that the caller already holds. Each typed
 * Read looks up its section and key through the shared reader, which collects problems, and then
 * logs the new ones. A file that cannot be used leaves an empty root, so later reads change
 * nothing.
 */
#include "scene/Tuning.h"

#include <optional>

#include "platform/core/Log.h"
#include "platform/services/DataFiles.h"

namespace scene {
namespace {

const nlohmann::json& EmptyObject() {
    // Static because Section hands out a reference to it, which must outlive the call.
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

}  // namespace

Tuning Tuning::Load(const std::filesystem::path& file) {
    std::string error;
    std::optional<std::string> text = platform::DataFiles::Read(file.string(), platform::DataFiles::maxTuningBytes, error);
    // Parsing runs only if the read succeeded, so a null root covers both failures and `error`
    // comes from the step that failed.
    std::optional<nlohmann::json> root = text ? platform::DataFiles::ParseJson(*text, file.string(), error, true) : std::nullopt;
    if (!root) {
        platform::Log::Error("tuning.json: " + error + "; using the built-in values");
        return {};
    }
    if (!root->is_object()) {
        platform::Log::Error("tuning.json: " + file.string() + " is not a JSON object; using the built-in values");
        return {};
    }
    return FromJson(std::move(*root));
}

Tuning Tuning::FromJson(nlohmann::json root) {
    Tuning t;
    // Any other JSON type is dropped without a message and root_ stays an empty object, which the
    // lookups by name rely on.
    if (root.is_object()) t.root_ = std::move(root);
    return t;
}

// The reference points into root_ when the section exists, so it must not be used after this
// Tuning is gone.
const nlohmann::json& Tuning::Section(std::string_view name) const {
    auto it = root_.find(name);
    if (it == root_.end() || !it->is_object()) return EmptyObject();
    return *it;
}

void Tuning::LogNew() {
    const auto& problems = reader_.problems();
    // The reader's problem list keeps growing, and logged_ marks how far it has been reported.
    // With two already logged and a third added, only index 2 is written, so no problem is logged
    // twice.
    for (; logged_ < problems.size(); ++logged_) platform::Log::Warning(problems[logged_] + "; keeping the default");
}

void Tuning::Read(const char* section, const char* key, int& value, Range range) {
    // The current value goes in as the fallback, so the caller must set its default before the
    // call. Without the section, nothing is assigned.
    if (const auto* s = reader_.Object(root_, section, "", false)) value = reader_.Integer(*s, key, value, section, range);
    LogNew();
}

void Tuning::Read(const char* section, const char* key, float& value, Range range) {
    if (const auto* s = reader_.Object(root_, section, "", false)) value = reader_.Number(*s, key, value, section, range);
    LogNew();
}

void Tuning::Read(const char* section, const char* key, bool& value) {
    if (const auto* s = reader_.Object(root_, section, "", false)) value = reader_.Bool(*s, key, value, section);
    LogNew();
}

void Tuning::Read(const char* section, const char* key, std::vector<std::string>& value) {
    if (const auto* s = reader_.Object(root_, section, "", false)) value = reader_.Strings(*s, key, value, section);
    LogNew();
}

void Tuning::Read(const char* section, const char* key, platform::Vector3& value, Range range) {
    const auto* s = reader_.Object(root_, section, "", false);
    if (const auto* v = s ? reader_.Find(*s, key, section) : nullptr) {
        // Vec3 reports faults through the problem list, so an unchanged count means that the whole
        // vector was good. Otherwise the result is discarded and the default stays whole.
        size_t before = reader_.problems().size();
        platform::Vector3 read = reader_.Vec3(*v, JsonReader::Field(section, key), range);
        if (reader_.problems().size() == before) value = read;
    }
    LogNew();
}

void Tuning::Read(const char* section, const char* key, platform::EndOfPathMode& value) {
    const auto* s = reader_.Object(root_, section, "", false);
    if (const auto* v = s ? reader_.Find(*s, key, section) : nullptr) {
        // The match is case-sensitive, and a value that is not a string equals none of the three,
        // so "loop" and 1 both end in the failure below.
        if (*v == "Loop") value = platform::EndOfPathMode::Loop;
        else if (*v == "Reverse") value = platform::EndOfPathMode::Reverse;
        else if (*v == "Stop") value = platform::EndOfPathMode::Stop;
        else reader_.Fail(JsonReader::Field(section, key), "expected \"Loop\", \"Reverse\" or \"Stop\"");
    }
    LogNew();
}

GameManagerSettings ReadGameManagerSettings(Tuning& tuning) {
    GameManagerSettings s;
    tuning.Read("gameManager", "overrideTrack", s.overrideTrack);
    tuning.Read("gameManager", "overrideTrackNumber", s.overrideTrackNumber, {-1000000, 1000000});
    tuning.Read("gameManager", "overrideRace", s.overrideRace);
    tuning.Read("gameManager", "overrideRaceNumber", s.overrideRaceNumber, {1, 5});  // as the save's RaceLevel
    tuning.Read("gameManager", "cameraView", s.cameraView, {0, 3});
    tuning.Read("gameManager", "winWords", s.winWords);

    // A fresh copy, since reading may already have overwritten the spacing in `s`.
    GameManagerSettings defaults;
    tuning.Read("level", "obstacleSpacingMin", s.obstacleSpacingMin, {1, 1000});
    tuning.Read("level", "obstacleSpacingMax", s.obstacleSpacingMax, {1, 1000});
    tuning.Read("level", "startDistance", s.startDistance, {0, 10000});
    // The spawn walk needs the smaller bound first.
    if (!(s.obstacleSpacingMax >= s.obstacleSpacingMin)) {
        platform::Log::Warning("tuning.json: \"level.obstacleSpacingMin/Max\" must have min <= max; "
                               "using the built-in spacing");
        // Both bounds go back together, because one file value beside one default can still be out
        // of order. A file that sets only the minimum, to 90, meets the default maximum of 85 and
        // ends with 55 and 85.
        s.obstacleSpacingMin = defaults.obstacleSpacingMin;
        s.obstacleSpacingMax = defaults.obstacleSpacingMax;
    }
    return s;
}

}  // namespace scene
