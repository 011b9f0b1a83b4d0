#pragma once
// The engine's core reaching up into the renderer: check_includes.py must name it.
#include "platform/render/Gl.h"
