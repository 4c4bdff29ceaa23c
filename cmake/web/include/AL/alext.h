// The part of OpenAL Soft's extension header the engine names, for the browser's OpenAL, which
// has no such header. The browser offers no ALC_SOFT_loopback, so alcIsExtensionPresent says no
// and these are never called there; they only let the same audio code compile. Values and
// signatures are those of OpenAL Soft's alext.h.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_MONO_SOFT 0x1500
#define ALC_FLOAT_SOFT 0x1406

typedef ALCdevice*(*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
typedef void(*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
