/*
 * Springs the trampoline's disc and plays its sound on each bounce. Start finds the audio source
 * and picks the clip by size, so it comes before the first Bounce.
 */
#include "props/TrampolineScript.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "track/RaceState.h"

using namespace platform;

namespace props {

void TrampolineScript::Start() {
    bounceCircle->transform().SetLocalPosition(Vector3::zero());
    audioSource = GetComponent<AudioSource>();
    if (audioSource) audioSource->clip = isBigTrampoline ? bounceBig : bounceSmall;
}

void TrampolineScript::Bounce() {
    // Down, spring up, hold, settle: 1.55 s. A bounce during a bounce runs beside it.
    Transform& disc = bounceCircle->transform();
    // Heights are absolute local values, measured from the zero that Start gives the disc.
    Tween::Sequence()
        .Append(Tween::LocalMoveY(disc, -0.09f, 0.1f))
        .Append(Tween::LocalMoveY(disc, 0.17f, 0.2f).SetEase(Ease::OutBounce))
        .AppendInterval(1.0f)
        .Append(Tween::LocalMoveY(disc, 0.0f, 0.25f));
    // Without a race the sound still plays.
    if (!(race && race->soundOff) && audioSource) audioSource->Play();
}

}  // namespace props
