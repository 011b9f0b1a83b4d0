#pragma once
// Display names for AI runners: pronounceable syllable names with a sprinkle of gamer-style
// tags, capitalised, at most 12 characters, drawn from the shared random source (so a seeded
// run names its runners the same way). It avoids repeating the last few names it gave.
#include <array>
#include <string>

#include "platform/core/Component.h"

namespace platform {

class NameGenerator : public Component {
public:
    static constexpr size_t maxLength = 12;
    std::string Next();

private:
    std::string Syllables();
    std::string GamerTag();
    std::array<std::string, 16> recent_;
    size_t recentCount_ = 0;
};

}  // namespace platform
