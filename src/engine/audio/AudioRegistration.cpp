/*
 * Tells the component registry how template fields fill an AudioSource and how a clone copies one;
 * an AudioListener has no fields, so both of its functions are empty. Values go in through the
 * component's own setters.
 */
#include "engine/audio/AudioRegistration.h"

#include <string>

#include "engine/audio/Audio.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/Resources.h"

namespace engine {

void RegisterAudioComponents() {
  auto& reg = ComponentRegistry::Instance();
  reg.Register<AudioSource>(
      "AudioSource",
      [](AudioSource& c, FieldReader& r) {
        // "clip": a resource path such as "Sound/ui/button", or null for no clip.
        if (const nlohmann::json* v = r.Raw("clip")) {
          if (v->is_null()) {
            c.SetClip(nullptr);
          } else if (!v->is_string()) {
            r.Error("clip", "not a resource path");
          } else {
            const auto& path = v->get_ref<const std::string&>();
            auto file = Resources::Load<AudioClipFile>(path);
            if (!file)
              r.Error("clip", "no sound " + path);
            else
              c.SetClip(AudioClip::FromFile(std::move(file)));
          }
        }
        // A setter runs only when Read returns true; otherwise the component keeps the value it
        // had.
        bool b = c.loop();
        if (r.Read("loop", b)) c.SetLoop(b);
        float volume = c.volume();
        if (r.Read("volume", volume)) c.SetVolume(volume);
        b = c.mute();
        if (r.Read("mute", b)) c.SetMute(b);
      },
      [](const AudioSource& f, AudioSource& t, CloneContext&) {
        // The clone shares the clip object, but the source's voice is not copied, so a clone of a
        // playing source starts silent.
        t.SetClip(f.clip());
        t.SetLoop(f.loop());
        t.SetVolume(f.volume());
        t.SetMute(f.mute());
      });
  reg.Register<AudioListener>(
      "AudioListener", [](AudioListener&, FieldReader&) {}, [](const AudioListener&, AudioListener&, CloneContext&) {});
}

}  // namespace engine
