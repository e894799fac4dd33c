// The listener's type record; the master volume itself is a plain static.
#include "engine/audio/AudioListener.h"

namespace engine {

HC_DEFINE_COMPONENT(AudioListener) {}

}  // namespace engine
