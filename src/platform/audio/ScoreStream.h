#pragma once
// Plays a Score in order, a block at a time, scaled by a gain and turned into 16-bit samples as
// a clip's are: every sample equals the whole render's (Score::RenderInto, scaled the same),
// loop after loop, so the loop point has no seam. Only the notes sounding at the moment are
// held, each with the state its next sample needs.
#include <memory>
#include <vector>

#include "platform/audio/AudioStream.h"
#include "platform/audio/Score.h"

namespace platform::synth {

class ScoreStream : public AudioStream {
public:
    static constexpr int blockFrames = 256;

    // What every stream of one score shares: the score, its events by start and the notes
    // still sounding from the end of the loop as it starts again. Made once per score.
    struct Prepared;
    static std::shared_ptr<const Prepared> Prepare(Score score, float gain);

    // From the score's first frame, as heard when the loop comes round.
    explicit ScoreStream(std::shared_ptr<const Prepared> prepared);
    ~ScoreStream() override;

    void Read(int16_t* out, int frames) override;

    struct Sounding {
        int index;  // the event's, in the score's order
        int start;  // frame of this pass at which it began (below 0: in the pass before)
        Voice voice;
    };

private:
    void Mix(int frames);

    std::shared_ptr<const Prepared> prepared_;
    std::vector<Sounding> sounding_;  // by index, so each sample sums in the score's order
    int position_ = 0;                // frame of the loop
    size_t nextStart_ = 0;            // into the events by start
    float block_[blockFrames];
};

}  // namespace platform::synth
