// The backend interface's out-of-line anchor.
#include "engine/audio/AudioBackend.h"

namespace engine {

AudioBackend::~AudioBackend() = default;

}  // namespace engine
