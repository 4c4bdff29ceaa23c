// Base of the components the renderer looks for. Once per rendered frame the renderer walks the
// scene's running components and lets each one put itself into the frame's RenderList, so one
// pass over the scene finds cameras, lights, fog and everything drawn.
#pragma once

#include "engine/core/Component.h"

namespace engine {

struct RenderList;

class RenderComponent : public Component {
public:
    virtual void Collect(RenderList& list) = 0;
};

}  // namespace engine
