#pragma once
// The pictures the game draws itself: flags, runner bodies, emoji faces and UI shapes.
// RegisterArt puts them in Resources under their paths, generated on first load.
#include <string_view>
#include <vector>

#include "platform/visual/Sprite.h"

namespace content {

enum class EmojiSet { Evil, Tease, Happy, Hit, Laugh };

class ProceduralArt {
public:
    static constexpr int flagWidth = 64;
    static constexpr int flagHeight = 44;
    static constexpr int defaultFlag = 20;
    static constexpr int emojiSize = 64;

    static std::vector<platform::SpritePtr> Flags();       // ProceduralArtFlags.cpp
    static std::vector<platform::SpritePtr> Emojis(EmojiSet set);  // ProceduralArtEmojis.cpp
    static std::vector<platform::SpritePtr> Bodies();      // seven tileable runner patterns
    // "circle", "ring", "roundedRect", "finger", "white", "medal", "crown", "bubble", "shadow";
    // nullptr for other names.
    static platform::SpritePtr UiSprite(std::string_view name);
};

// "Textures/flags", "Textures/bodies", "Textures/emojis/<set>" and "Textures/ui/<name>".
void RegisterArt();

}  // namespace content
