/*
 * Streams a score in blocks of at most 256 frames. Prepare does the work that depends on the score
 * alone: it sorts the events, runs the notes that cross the loop's end up to that point and
 * estimates how many notes sound together. Each stream then copies those carried notes and keeps
 * its own position and voices. Read cuts a request into blocks, Mix starts and sums the notes of
 * one block, and at the loop's end the notes still held are moved into the new pass.
 */
#include "platform/audio/ScoreStream.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"

namespace platform::synth {

struct ScoreStream::Prepared {
    Score score;
    float gain;
    std::vector<int> byStart;       // event indices by start frame, in score order where equal
    std::vector<Sounding> atTop;    // what sounds on from the end into frame 0
    size_t capacity = 0;            // most events one read can meet
};

namespace {
int FramesOf(const Voice& voice) {
    return std::visit([](const auto& v) { return v.frames(); }, voice);
}
}  // namespace

std::shared_ptr<const ScoreStream::Prepared> ScoreStream::Prepare(Score score, float gain) {
    auto p = std::make_shared<Prepared>(Prepared{std::move(score), gain, {}, {}, 0});
    const auto& events = p->score.events();
    const int n = p->score.frames();
    for (int i = 0; i < static_cast<int>(events.size()); ++i) p->byStart.push_back(i);
    std::stable_sort(p->byStart.begin(), p->byStart.end(),
                     [&](int a, int b) { return events[static_cast<size_t>(a)].start < events[static_cast<size_t>(b)].start; });

    // Notes running past the end sound on at the top of the loop, as far into themselves as
    // they were when the end came.
    const int blocks = n / blockFrames + 2;
    // A difference array: cover adds one where a stretch begins and takes one off after its last
    // block. Frames 200 to 600 touch blocks 0, 1 and 2, so entry 0 goes up and entry 3 goes down;
    // the running sum below turns this into notes per block.
    std::vector<int> perBlock(static_cast<size_t>(blocks) + 1, 0);
    auto cover = [&](int from, int to) {  // frames [from, to) of one pass
        if (to <= from) return;
        perBlock[static_cast<size_t>(from / blockFrames)]++;
        perBlock[static_cast<size_t>((to - 1) / blockFrames) + 1]--;
    };
    for (int i = 0; i < static_cast<int>(events.size()); ++i) {
        const Score::Event& e = events[static_cast<size_t>(i)];
        // The cap keeps the wrapped part no longer than e.start frames, so cover stays inside
        // perBlock.
        const int length = std::min(FramesOf(e.voice), n);
        cover(e.start, std::min(e.start + length, n));
        if (e.start + length <= n) continue;
        cover(0, e.start + length - n);
        // With 1000 frames, a note of 300 starting at 900 gets start -100: its first 100 samples
        // are run off here and 200 are left for the top of the loop.
        Sounding s{i, e.start - n, e.voice};
        std::visit(
            [&](auto& v) {
                float x;
                // The samples are thrown away, but they must be made: phase, noise and filter
                // state at the loop point depend on each one before it.
                for (int k = e.start; k < n; ++k) v.Next(x);
            },
            s.voice);
        p->atTop.push_back(s);
    }
    // A read lies within two neighbouring blocks.
    int running = 0, previous = 0;
    for (int b = 0; b < blocks; ++b) {
        running += perBlock[static_cast<size_t>(b)];
        // A note that sounds in both blocks is counted twice, which only makes the reserve larger.
        p->capacity = std::max(p->capacity, static_cast<size_t>(running + previous));
        previous = running;
    }
    return p;
}

ScoreStream::ScoreStream(std::shared_ptr<const Prepared> prepared) : prepared_(std::move(prepared)) {
    // Reserved before the copy so that the carried notes and the later inserts in Mix can share
    // one allocation.
    sounding_.reserve(prepared_->capacity + 1);
    sounding_ = prepared_->atTop;
}

ScoreStream::~ScoreStream() = default;

// Fills block_ from position_ on. The caller must keep frames within blockFrames and not cross the
// loop's end, since starts are compared within one pass only.
void ScoreStream::Mix(int frames) {
    const auto& events = prepared_->score.events();
    const std::vector<int>& byStart = prepared_->byStart;
    const int end = position_ + frames;
    std::fill(block_, block_ + frames, 0.0f);
    for (; nextStart_ < byStart.size(); ++nextStart_) {
        const int index = byStart[nextStart_];
        const Score::Event& e = events[static_cast<size_t>(index)];
        if (e.start >= end) break;
        // Events arrive by start time but are summed by index. Float addition rounds differently
        // in another order, so appending instead could change the last bits of a sample.
        auto at = std::upper_bound(sounding_.begin(), sounding_.end(), index,
                                   [](int i, const Sounding& s) { return i < s.index; });
        sounding_.insert(at, Sounding{index, e.start, e.voice});
    }
    for (auto it = sounding_.begin(); it != sounding_.end();) {
        const int start = it->start;
        const int stop = std::visit(
            [&](auto& v) {
                const int last = start + v.frames();
                const int to = std::min(end, last);
                float x;
                // A voice has already been run up to position_, so each frame here takes exactly
                // one Next, and a note that starts inside the block begins at its own frame.
                for (int f = std::max(position_, start); f < to; ++f)
                    if (v.Next(x)) block_[f - position_] += x;
                return last;
            },
            it->voice);
        it = stop <= end ? sounding_.erase(it) : it + 1;
    }
}

void ScoreStream::Read(int16_t* out, int frames) {
    const int n = prepared_->score.frames();
    const float gain = prepared_->gain;
    while (frames > 0) {
        // With 1000 frames, a read of 300 from position 900 becomes blocks of 100 and 200, so no
        // block spans the loop point.
        const int m = std::min({frames, blockFrames, n - position_});
        Mix(m);
        for (int k = 0; k < m; ++k) out[k] = ToPcm16(block_[k] * gain);
        out += m;
        frames -= m;
        position_ += m;
        if (position_ == n) {  // round again: what still sounds began in the pass before
            position_ = 0;
            nextStart_ = 0;
            for (Sounding& s : sounding_) s.start -= n;
        }
    }
}

}  // namespace platform::synth
