#pragma once

#include "engine/core/enum.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/math.h"

// The game is written in the engine's terms throughout.
namespace game {
using namespace engine;
}
