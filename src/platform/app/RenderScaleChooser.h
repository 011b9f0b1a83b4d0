#pragma once
// Picks the 3D scene's render scale from how long the first frames of the scene take. Only a
// part of a frame goes with the drawn area (the game step, the UI at the screen's resolution,
// the upscale and the present do not), so it looks twice: past a few warm-up frames it takes
// the median of a second or two of frames at the current scale and, when that runs over the
// frame budget, tries the scale that would fit if every millisecond went with the area, taking
// turns with the first scale so both are timed on the same frames of the game. The two medians
// split the frame into the part that scales and the part that does not, and the answer is the
// largest scale that fits the budget. When no scale can, it is the floor (the fastest frame
// there is) — unless the floor would take back so little that the picture would be blurred for
// milliseconds the scale cannot reduce; then the first scale stays.
// Past that first look it keeps watching (Watch): every few seconds at most, it lowers the scale
// when frames run long and raises it when they have room, so a device whose first seconds were
// slow (a shader build, an app in the background) climbs back to the sharpest scale it holds.
// A scale that ran long is not tried again for a while, longer each time it fails. A race that
// comes before the first look is done ends it (Conclude): its turns between two scales belong
// to the menu and the countdown, not to a race, where each turn would show.
// The app runs it on every start from the scale the save remembers (a hint, not a verdict).
#include <vector>

namespace platform {

class RenderScaleChooser {
public:
    static constexpr float kMinScale = 0.25f;
    static constexpr float kMaxScale = 1.0f;
    // The scene is never drawn fewer than this many pixels high, however slow the frames.
    static constexpr float kMinDrawnHeight = 480.0f;
    // Frames after a change of scale that do not count (the new target is being made): after
    // the first look, and at each turn of the second.
    static constexpr int kSettleFrames = 5;
    static constexpr int kTurnSettleFrames = 2;
    // Frames timed at one scale before the second look turns to the other.
    static constexpr int kTurnFrames = 10;
    // Frames at a scale a look cut short needs to judge it by.
    static constexpr int kMinConcluded = 10;
    // The share of the frame the floor must take back to be worth its blur when no scale fits.
    static constexpr float kWorthwhileGain = 0.1f;

    // Watching: a window of frames before each look, and the least time between two changes.
    static constexpr int kWatchFrames = 60;
    static constexpr double kSecondsBetweenChanges = 3.0;
    // A window runs long when its 80th percentile is past this share of the budget. It has room
    // when a step up would still fit if the whole frame went with the area; where frames are
    // paced by the display, whose interval they never come in under, when it is within the
    // second share: there room is only found by trying a step up.
    static constexpr float kLongShare = 1.1f;
    static constexpr float kPacedRoomShare = 1.05f;
    static constexpr float kStep = 0.05f;
    // How long a scale that ran long stays untried: doubled at each failure, up to the longest.
    static constexpr double kFirstBlockSeconds = 10.0;
    static constexpr double kLongestBlockSeconds = 160.0;

    explicit RenderScaleChooser(float budgetMs = 1000.0f / 60.0f, int warmupFrames = 20, int sampleFrames = 90);

    // The lowest scale for a screen `screenHeight` pixels high.
    static float FloorFor(int screenHeight);

    // One frame's time in milliseconds, drawn at scale `current` on a screen `screenHeight`
    // pixels high. True once the choice is made.
    bool Feed(float frameMs, float current, int screenHeight);
    bool done() const { return done_; }
    // Ends the first look now with what it has measured (a race is coming, to be drawn at one
    // scale): the second look's answer from both medians once each scale has kMinConcluded
    // frames, else its trial; the first look's from its median, or the current scale when too
    // few frames came. The watch follows from there.
    void Conclude(int screenHeight);
    // Frame times are the display's intervals (a browser's animation frames), not the work.
    void SetDisplayPaced(bool paced) { displayPaced_ = paced; }
    // Once the first look is done: one frame's time as Feed takes it, at `now` seconds of a
    // steady clock. True when the scale changed (scale() has the new one).
    bool Watch(float frameMs, float current, int screenHeight, double now);
    // The scale to draw the coming frames at: the first scale or the trial while the second
    // look runs, then the choice.
    float scale() const { return scale_; }
    float chosen() const { return scale_; }

    // The first look: the scale that brings a median of `medianMs` at `current` within
    // `budgetMs` if the whole frame went with the drawn area (the square of the scale),
    // snapped down to steps of 0.05 inside [floor, kMaxScale]; `current` when it already fits.
    static float Choose(float medianMs, float current, float budgetMs, float floor);
    // The second look: from the medians at a higher scale `high` and a lower one `low`, the
    // largest scale (steps of 0.05, inside [floor, high]) whose frame fits the budget; when
    // none does, the floor if it takes kWorthwhileGain of the frame at `high` back, else `high`.
    static float Refine(float high, float highMs, float low, float lowMs, float budgetMs, float floor);

private:
    static float Median(std::vector<float>& samples);
    static float Percentile80(std::vector<float>& samples);
    // The scale a watch window with 80th percentile `p80Ms` at scale_ asks for.
    float Rewatched(float p80Ms, float floor, double now);

    float budgetMs_;
    int sampleFrames_;
    int skip_;  // frames still to pass before the next sample counts
    int turnLeft_ = 0;  // frames of the second look's current turn
    std::vector<float> highSamples_, lowSamples_;  // at the first scale, at the trial
    float firstScale_ = 1.0f, trial_ = 1.0f;
    bool trying_ = false;  // the second look is under way
    bool done_ = false;
    float scale_ = 1.0f;
    // Watching: the window under way, when the scale last changed, the scale that last ran long.
    std::vector<float> window_;
    bool displayPaced_ = false;
    int watchSettle_ = 0;
    double lastChange_ = -1.0;
    float blockedScale_ = 2.0f;
    float triedFrom_ = 0.0f;  // the scale before a step up, while the step's first window runs
    double blockedUntil_ = 0.0, blockSeconds_ = kFirstBlockSeconds;
};

}  // namespace platform
