/*
 * Moves a flock leader along its path by `speed` units per second; every gull, leader or not, gets
 * its own random animation pace.
 */
#include "props/Seagul.h"

#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "track/TrackPath.h"

using namespace platform;

namespace props {

void Seagul::Start() {
    // A 60-unit path gives a start between 0 and 50.
    if (flockLeader) distanceTravelled = Random::Range(0.0f, pathway->length() - 10.0f);
    anim = GetComponent<Animator>();
    if (anim) anim->SetFloat("Speed", Random::Range(1.0f, 2.0f));
}

void Seagul::Update() {
    if (!flockLeader) return;
    distanceTravelled += speed * Time::deltaTime();
    transform().SetPosition(pathway->PointAtDistance(distanceTravelled, end));
    transform().SetRotation(pathway->RotationAtDistance(distanceTravelled, end));
}

}  // namespace props
