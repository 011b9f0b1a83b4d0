#pragma once
// A save file's text read member by member: the file must be one JSON object, but each value is
// parsed on its own, so a value that cannot be read (NaN, 1e400, a list nested too deep, a
// broken escape) costs its own key and nothing else. Invalid UTF-8 and lone surrogate escapes
// are replaced by U+FFFD first. What makes the whole file unusable (not an object, cut off,
// something after its end) is said in `problem`.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

struct SaveFileText {
    struct Member {
        std::string key;
        nlohmann::json value;  // null when `problem` says why the value could not be read
        std::string problem;
    };

    std::string problem;        // empty when the file is an object
    bool textRepaired = false;  // invalid text was replaced
    std::vector<Member> members;

    // Values nested deeper than `maxDepth` lists or objects are not parsed.
    static SaveFileText Parse(std::string text, int maxDepth);
};

}  // namespace platform
