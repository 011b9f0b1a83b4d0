#pragma once
// Reads a track file into a TrackDef: every field checked, the first problem named by file
// and field.
#include <optional>
#include <string>

#include "scene/TrackDef.h"

namespace scene {

// `name` stands for the file in messages; on failure `error` says what is wrong where.
std::optional<TrackDef> ReadTrackDef(const std::string& text, const std::string& name, std::string& error);

}  // namespace scene
