// The ears of the scene and the master volume of everything heard.
#pragma once

#include "engine/runtime/Component.h"

namespace engine {

class AudioListener : public Component {
    HC_COMPONENT(AudioListener, Component)

public:
    // Master volume, 0..1 (0 mutes every source; values outside are clamped). Process-wide
    // like the sound switch it mirrors, so it survives scene changes. Heard within the frame.
    static inline float volume = 1.0f;
};

}  // namespace engine
