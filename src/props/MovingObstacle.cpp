/*
 * Sets the obstacle's moving part sliding once, when the component starts.
 */
#include "props/MovingObstacle.h"

#include "platform/core/GameObject.h"
#include "props/SlidingMotion.h"

namespace props {

void MovingObstacle::Start() { props::StartSlidingMotion(movingPart->transform()); }

}  // namespace props
