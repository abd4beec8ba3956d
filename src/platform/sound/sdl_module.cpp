// Entry point of the sound module (lt_sound_sdl.so): the SDL2_mixer backend.
#include "platform/sound/module_backend.h"
#include "platform/sound/sdl_backend.h"

extern "C" Q_DECL_EXPORT lt::SoundBackend* lt_sound_make_backend() { return new lt::SdlBackend; }
