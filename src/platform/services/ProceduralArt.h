#pragma once
// The pictures the game draws itself at start-up (Resources hands them out by path).
#include <string_view>
#include <vector>

#include "platform/visual/Sprite.h"

namespace platform {

enum class EmojiSet { Evil, Tease, Happy, Hit, Laugh };

class ProceduralArt {
public:
    static constexpr int flagWidth = 64;
    static constexpr int flagHeight = 44;
    static constexpr int defaultFlag = 20;
    static constexpr int emojiSize = 64;

    static std::vector<SpritePtr> Flags();       // ProceduralArtFlags.cpp
    static std::vector<SpritePtr> Emojis(EmojiSet set);  // ProceduralArtEmojis.cpp
    static std::vector<SpritePtr> Bodies();      // seven tileable runner patterns
    // "circle", "ring", "roundedRect", "finger", "white", "medal", "crown", "bubble", "shadow";
    // nullptr for other names.
    static SpritePtr UiSprite(std::string_view name);
};

}  // namespace platform
