/*
 * Switches a balloon between whole and burst by toggling its three visible parts, its collider and
 * its explosion object together.
 */
#include "props/Balloon.h"

#include "platform/core/GameObject.h"
#include "platform/physics/SphereCollider.h"
#include "track/Track.h"

namespace props {

void Balloon::ExplodeBalloon() {
    // Off first, then on, so the burst plays from its start even if it played before.
    particleExplosion->SetActive(false);
    mainBalloon->SetActive(false);
    tipBalloon->SetActive(false);
    lineBalloon->SetActive(false);
    sc->SetEnabled(false);
    particleExplosion->SetActive(true);
}

void Balloon::ResetBalloon() {
    particleExplosion->SetActive(false);
    mainBalloon->SetActive(true);
    tipBalloon->SetActive(true);
    lineBalloon->SetActive(true);
    sc->SetEnabled(true);
}

// Collider and main part must both be on; a missing reference counts as not whole. activeSelf
// reads the part's own switch, so an inactive parent does not make it look burst.
bool Balloon::isWhole() const { return sc && sc->enabled() && mainBalloon && mainBalloon->activeSelf(); }

void ResetBalloons(const track::Track& track) {
    for (const auto* slot : {&track.balloon1, &track.balloon2, &track.balloon3, &track.balloon4, &track.balloon5,
                             &track.balloon6, &track.balloon7, &track.balloon8}) {
        // Empty slots are skipped.
        if (!*slot) continue;
        if (auto* balloon = (*slot)->GetComponent<Balloon>()) balloon->ResetBalloon();
    }
}

}  // namespace props
