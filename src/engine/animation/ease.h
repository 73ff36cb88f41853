#pragma once

#include "engine/core/enum.h"

namespace engine {

ENGINE_ENUM(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic,
            InOutCubic, InQuart, OutQuart, InQuint, OutQuint, InExpo, OutExpo, InCirc, OutCirc, InBack,
            OutBack, InOutBack, OutElastic, OutBounce, Step);

// The eased progress for `t` from 0 to 1. Step stays at 0 until the end.
float ApplyEase(Ease ease, float t);

}  // namespace engine
