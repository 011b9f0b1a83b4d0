/*
 * Hands the moving part to the shared slide once, at start.
 */
#include "props/MovingObstacle.h"

#include "platform/core/GameObject.h"
#include "props/SlidingMotion.h"

void MovingObstacle::Start() { props::StartSlidingMotion(movingPart->transform()); }
