#pragma once
// The description of one track layout, on the root of its template: the path holder, the
// runners' start and finish spots, the start and finish decorations, balloons, podium board,
// crowds and the theme. The level builder moves and fills these; the runners read them.
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"
#include "platform/visual/Texture.h"
#include "track/TrackPath.h"

namespace track {

// The look of a track: the scene sets sky, fog and water from it when the track is built.
struct TrackTheme {
    std::string name;
    platform::Color skyTop = platform::Color::Hex(0x4aa8ff);
    platform::Color skyHorizon = platform::Color::Hex(0xcfeaff);
    platform::Color fog = platform::Color::Hex(0xcfeaff);
    float fogStart = 150.0f;
    float fogEnd = 900.0f;
    platform::Color water = platform::Color::Hex(0x1f8fd0);
    platform::Color waterDeep = platform::Color::Hex(0x0b4f86);
    platform::Color road = platform::Color::Hex(0xf2f2f2);
    platform::Color roadStripe = platform::Color::Hex(0xff5a5a);
    platform::Color underside = platform::Color::Hex(0x2d6fb5);
    platform::Color sunlight = platform::Color::white();
    platform::Color ambient = platform::Color::Hex(0x8899aa);
    bool night = false;
};

// An item a level designer placed by hand (tag "Obstacle"); the props side instantiates them.
// Placed at `distance` along the path, moved `offset` across it and set to world `height`,
// unless `hasPosition` gives a world position outright.
struct DesignerItem {
    std::string templateName;  // "obstacle", "obstacleMoving", "wall", "wallMoving", "trampoline", "powerup", ...
    float distance = 0.0f;
    float offset = 0.0f;
    float height = 0.0f;
    bool hasPosition = false;
    platform::Vector3 position;
    platform::Vector3 eulerAngles;  // added to the upright path rotation, or world angles with a position
    platform::Vector3 scale{1, 1, 1};
};

class Track : public platform::Component {
public:
    int trackID = 0;  // the trackLevelActual this template serves (template index + 1)
    platform::Ref<TrackPath> trackPathway;
    // Entry 0 is the player's, 1 and up one AI runner each; entry 8 also places the start line.
    std::vector<platform::Ref<platform::GameObject>> startPositions;
    // Entry p - 1 is where the runner finishing in place p stands.
    std::vector<platform::Ref<platform::GameObject>> finishPositions;
    platform::Ref<platform::GameObject> finishLine;  // has a TrackMarker among its children
    platform::Ref<platform::GameObject> startLine;
    platform::Ref<platform::GameObject> startCover;
    platform::Ref<platform::GameObject> confetti1, confetti2, confetti3, confetti4, confetti5, confetti6;
    platform::TexturePtr balloonTexture;
    platform::Ref<platform::GameObject> balloon1, balloon2, balloon3, balloon4, balloon5, balloon6, balloon7, balloon8;
    platform::Ref<platform::GameObject> finishSensorBox;
    platform::Ref<platform::GameObject> finishLineConfetti;
    platform::Ref<platform::TextRenderer> firstName, secondName, thirdName;
    platform::Ref<platform::SpriteRenderer> flag1, flag2, flag3;
    // The face of the podium board with its names and flags, which the end camera frames: the
    // object sits at the face's centre, its +Z pointing away from the finishers.
    platform::Ref<platform::GameObject> podiumBoard;
    float podiumBoardWidth = 0.0f, podiumBoardHeight = 0.0f;  // metres
    platform::Ref<platform::GameObject> crowd1, crowd2;

    // Beyond the editor's fields: the look, the water volume and the designer's placed items.
    TrackTheme theme;
    platform::Ref<platform::GameObject> water;
    std::vector<DesignerItem> designerItems;

    // Where the runner finishing in `place` (1 = first) stands, or null past the last spot.
    platform::GameObject* FinishSpot(int place) const;
};

}  // namespace track
