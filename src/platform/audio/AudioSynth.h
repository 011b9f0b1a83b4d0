#pragma once
// Every clip the game plays, synthesized at start-up (no audio files): envelopes on every
// sound so none clicks, noise from a fixed seed so the clips are the same on every run (and the
// game's random source is left alone). Loops (crowd, menu music) join without a seam.
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

struct GameClips {
    AudioClipPtr countdownBeep;   // "3", "2", "1"
    AudioClipPtr startHorn;       // "GO!"
    AudioClipPtr crowdStart;      // a burst of cheering
    AudioClipPtr crowdLoop;       // steady crowd, loops
    AudioClipPtr menuMusic;       // a short tune, loops
    AudioClipPtr buttonClick;
    AudioClipPtr bounceSmall;
    AudioClipPtr bounceBig;
    AudioClipPtr splash;
    AudioClipPtr punch;
    AudioClipPtr land;
    AudioClipPtr stepHit;         // stumbling over an obstacle
    AudioClipPtr speedUp;         // rising whoosh
    AudioClipPtr confettiPop;
    AudioClipPtr winJingle;
    AudioClipPtr wallCrash;

    std::vector<AudioClipPtr> All() const;
    AudioClipPtr Find(std::string_view name) const;  // by clip name, nullptr when unknown
};

class AudioSynth {
public:
    static constexpr int sampleRate = 44100;

    static GameClips CreateAll();

    static AudioClipPtr CountdownBeep();
    static AudioClipPtr StartHorn();
    static AudioClipPtr CrowdStart();
    static AudioClipPtr CrowdLoop();
    static AudioClipPtr MenuMusic();
    static AudioClipPtr ButtonClick();
    static AudioClipPtr BounceSmall();
    static AudioClipPtr BounceBig();
    static AudioClipPtr Splash();
    static AudioClipPtr Punch();
    static AudioClipPtr Land();
    static AudioClipPtr StepHit();
    static AudioClipPtr SpeedUp();
    static AudioClipPtr ConfettiPop();
    static AudioClipPtr WinJingle();
    static AudioClipPtr WallCrash();
};

}  // namespace platform
