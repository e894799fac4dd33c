// The component types of the audio folder, listed once.
#include "audio/AudioTypes.h"

#include "audio/SoundsHandler.h"

void RegisterAudioTypes() {
    (void)SoundsHandler::StaticType();
}
