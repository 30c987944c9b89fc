// A program built without ALSA: practice is text only.
#include "sys/sound_out.h"

namespace talven {

bool SoundDeviceBuilt() { return false; }

std::unique_ptr<SoundOut> OpenSoundDevice(int, Span, std::string& failure) {
    failure = "built without sound";
    return nullptr;
}

}  // namespace talven
