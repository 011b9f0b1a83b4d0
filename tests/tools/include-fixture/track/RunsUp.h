#pragma once
// A track header reaching up into the runners: check_includes.py must name it.
#include "platform/core/Vector3.h"
#include "runners/Runner.h"
