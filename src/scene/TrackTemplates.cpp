/*
 * Turns track files into templates that build a whole track when copied. A directory load lists
 * the files, reads each one and parses its text; the resulting definition becomes shared assets
 * held by the template's build function. A file that fails is logged and skipped, so one bad track
 * does not stop the rest.
 */
#include "scene/TrackTemplates.h"

#include <filesystem>
#include <memory>
#include <utility>

#include "platform/core/Log.h"
#include "platform/services/DataFiles.h"
#include "scene/TrackBuilder.h"
#include "scene/TrackFile.h"

namespace scene {

std::optional<platform::Template> ParseTrackTemplate(const std::string& text, const std::string& name, int trackID,
                                                     const TrackTemplateOptions& options, std::string& error) {
    std::optional<TrackDef> def = ReadTrackDef(text, name, error);
    if (!def) return std::nullopt;
    std::shared_ptr<const TrackAssets> assets = MakeTrackAssets(std::move(*def));
    platform::Template t;
    t.name = "Track " + std::to_string(trackID) + " " + assets->def.theme.name;
    // The lambda holds the assets by shared pointer and the options by value, so it stays valid
    // after this function returns, and every build reuses the same assets.
    t.build = [assets, trackID, options](platform::Scene& s) { return BuildTrack(s, *assets, trackID, options); };
    return t;
}

std::optional<platform::Template> LoadTrackTemplate(const std::string& file, int trackID,
                                                    const TrackTemplateOptions& options, std::string& error) {
    std::optional<std::string> text = platform::DataFiles::Read(file, platform::DataFiles::maxTrackBytes, error);
    if (!text) return std::nullopt;
    return ParseTrackTemplate(*text, file, trackID, options, error);
}

TrackLoadResult LoadTrackTemplates(const std::string& directory, const TrackTemplateOptions& options) {
    TrackLoadResult result;
    std::vector<std::string> files;
    std::string listError;
    std::optional<std::vector<std::string>> names = platform::DataFiles::List(directory, listError);
    if (!names) {
        result.errors.push_back("cannot list the track folder: " + listError);
        platform::Log::Error(result.errors.back());
        return result;
    }
    // The extension must match exactly, so "a.JSON" is passed over without an error. The order of
    // the listing is kept, and it decides the track IDs.
    for (const std::string& name : *names)
        if (std::filesystem::path(name).extension() == ".json") files.push_back((std::filesystem::path(directory) / name).string());
    for (const std::string& file : files) {
        std::string error;
        // Track IDs follow the usable templates, so template i always serves trackLevelActual i + 1.
        int trackID = static_cast<int>(result.templates.size()) + 1;
        if (auto t = LoadTrackTemplate(file, trackID, options, error)) {
            result.templates.push_back(std::move(*t));
            // Pushed together with the template so that files[i] names the source of templates[i].
            // With three files and the second rejected, the third gets ID 2 and index 1 in both
            // lists.
            result.files.push_back(file);
        } else {
            platform::Log::Error("Track rejected: " + error);
            result.errors.push_back(error);
        }
    }
    return result;
}

}  // namespace scene
