// The audio module's public face for game code: clips, sources, the listener's master
// volume, and the service that picks the backend.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
