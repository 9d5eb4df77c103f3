// Registers the audio components (AudioSource, AudioListener) and their template fields with
// the component registry. Call once at start-up, before templates are loaded.
#pragma once

namespace engine {

void RegisterAudioComponents();

}  // namespace engine
