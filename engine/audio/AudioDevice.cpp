#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#if __has_include(<AL/efx.h>)
#include <AL/efx.h>
#endif

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <type_traits>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace engine {

static_assert(std::is_same_v<ALuint, unsigned>, "sources keep OpenAL names as unsigned");

namespace {

// Devices in the order they were made; the last is current. Usually one; tests nest a second.
std::vector<AudioDevice*>& LiveDevices() {
    static std::vector<AudioDevice*> devices;
    return devices;
}

// alcMakeContextCurrent is process-wide, so the last context made current is remembered here
// and only switched when a call goes to another device.
ALCcontext* currentContext = nullptr;

// Sources feed no effect slots. OpenAL Soft keeps room for each send in every voice it makes
// (256 at once, made with the context): asking for none saves some 0.8 MiB resident. The
// browser's OpenAL has no effect slots to ask about.
#if defined(ALC_MAX_AUXILIARY_SENDS)
constexpr ALCint kOutputAttributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
#else
constexpr const ALCint* kOutputAttributes = nullptr;
#endif

}  // namespace

struct AudioDevice::Backend {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::vector<AudioSource*> sources;
    std::unordered_map<const AudioClip*, ALuint> buffers;

    bool open() const { return context != nullptr; }

    // OpenAL Soft gives each play that starts a block of the source's settings for its mixer,
    // from the blocks the mixer has handed back, or from the heap when too few are back: sounds
    // that start close together in play then cost heap calls. Silent plays started together
    // here, which end within the first mix, leave that many blocks going round. Their sources
    // stay until the device closes: one deleted before the mixer took its block keeps it.
    void WarmPlayBlocks() {
        const std::int16_t silence[1] = {0};
        alGenBuffers(1, &warmBuffer);
        alBufferData(warmBuffer, AL_FORMAT_MONO16, silence, sizeof silence, kLoopbackSampleRate);
        alGenSources(kWarmPlays, warmSources);
        for (const ALuint source : warmSources) {
            alSourcei(source, AL_BUFFER, static_cast<ALint>(warmBuffer));
            alSourcef(source, AL_GAIN, 0);
        }
        alSourcePlayv(kWarmPlays, warmSources);
    }
    static constexpr int kWarmPlays = 16;
    ALuint warmSources[kWarmPlays] = {};
    ALuint warmBuffer = 0;

    bool OpenOutput(const std::string& name) {
        device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
        if (!device) return false;
        context = alcCreateContext(device, kOutputAttributes);
        return context != nullptr;
    }

    bool OpenLoopback(int sampleRate) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
        auto openLoopback =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!openLoopback || !renderSamples) return false;
        device = openLoopback(nullptr);
        if (!device) return false;
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY, sampleRate, 0};
        context = alcCreateContext(device, attributes);
        return context != nullptr;
    }

    void MakeCurrent() {
        if (context && currentContext != context) {
            alcMakeContextCurrent(context);
            currentContext = context;
        }
    }

    // Takes the clip's buffer out of the table and stops every source playing it; nothing when
    // the clip has no entry, 0 for an entry that plays silently.
    std::optional<ALuint> Detach(const AudioClip& clip) {
        auto it = buffers.find(&clip);
        if (it == buffers.end()) return std::nullopt;
        const ALuint buffer = it->second;
        buffers.erase(it);
        if (buffer != 0) {
            MakeCurrent();
            for (AudioSource* s : sources) s->LoseBuffer(buffer);
        }
        return buffer;
    }

    void Close() {
        if (warmBuffer != 0) {
            MakeCurrent();
            alDeleteSources(kWarmPlays, warmSources);
            alDeleteBuffers(1, &warmBuffer);
            warmBuffer = 0;
        }
        if (context) {
            if (currentContext == context) {
                alcMakeContextCurrent(nullptr);
                currentContext = nullptr;
            }
            alcDestroyContext(context);
            context = nullptr;
        }
        if (device) {
            alcCloseDevice(device);
            device = nullptr;
        }
    }
};

AudioDevice::AudioDevice(Mode mode, const std::string& deviceName)
    : mode_(mode), backend(std::make_unique<Backend>()) {
    bool opened = false;
    switch (mode) {
        case Mode::Default: opened = backend->OpenOutput(deviceName); break;
        case Mode::Loopback: opened = backend->OpenLoopback(kLoopbackSampleRate); break;
        case Mode::Headless: break;
    }
    if (mode != Mode::Headless && !opened) {
        backend->Close();
        Log::Warning(mode == Mode::Loopback ? "Audio: the loopback device could not be opened; audio is silent."
                                            : "Audio: no sound device could be opened; the game runs silent.");
    }
    if (backend->open()) {
        backend->MakeCurrent();
        // Game sounds are not placed in the world: every source plays at the listener, unattenuated.
        alDistanceModel(AL_NONE);
#if !defined(__EMSCRIPTEN__)
        backend->WarmPlayBlocks();  // OpenAL Soft's blocks; the browser's OpenAL has none
#endif
    }
    LiveDevices().push_back(this);
}

AudioDevice::~AudioDevice() {
    auto& devices = LiveDevices();
    devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
    if (!backend->open()) return;
    backend->MakeCurrent();
    // Sources first: a buffer still attached to a source cannot be deleted.
    const std::vector<AudioSource*> sources = backend->sources;
    for (AudioSource* s : sources) s->LoseDevice();
    for (const auto& entry : backend->buffers)
        if (entry.second != 0) alDeleteBuffers(1, &entry.second);
    backend->buffers.clear();
    backend->Close();
}

bool AudioDevice::isOpen() const { return backend->open(); }

void AudioDevice::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!backend->open()) return;
    backend->MakeCurrent();
    alListenerf(AL_GAIN, masterVolume_);
}

std::vector<float> AudioDevice::Render(int frames) {
    if (!backend->open() || !backend->renderSamples || frames <= 0) return {};
    std::vector<float> mix(static_cast<std::size_t>(frames));
    backend->renderSamples(backend->device, mix.data(), frames);
    return mix;
}

AudioDevice* AudioDevice::Current() {
    auto& devices = LiveDevices();
    return devices.empty() ? nullptr : devices.back();
}

void AudioDevice::ForgetClip(const AudioClip& clip) {
    for (AudioDevice* d : LiveDevices())
        if (const std::optional<ALuint> buffer = d->backend->Detach(clip); buffer && *buffer != 0)
            alDeleteBuffers(1, &*buffer);
}

void AudioDevice::MoveClip(const AudioClip& from, const AudioClip& to) {
    for (AudioDevice* d : LiveDevices())
        if (const std::optional<ALuint> buffer = d->backend->Detach(from)) d->backend->buffers.emplace(&to, *buffer);
}

void AudioDevice::Adopt(AudioClip& clip) {
    BufferFor(clip);
    clip.LetGoOfSamples();
}

unsigned AudioDevice::CreateSource(AudioSource& owner) {
    if (!backend->open()) return 0;
    backend->MakeCurrent();
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("Audio: no more sources can be made; this one stays silent.");
        return 0;
    }
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    auto& owners = backend->sources;
    if (std::find(owners.begin(), owners.end(), &owner) == owners.end()) owners.push_back(&owner);
    return source;
}

void AudioDevice::Forget(AudioSource& owner) {
    auto& sources = backend->sources;
    sources.erase(std::remove(sources.begin(), sources.end(), &owner), sources.end());
}

// Clips hold 16-bit samples, the format every OpenAL (the browser's included) takes.
unsigned AudioDevice::BufferFor(const AudioClip& clip) {
    if (!backend->open() || clip.sampleCount() == 0) return 0;
    auto it = backend->buffers.find(&clip);
    if (it != backend->buffers.end()) return it->second;
    if (clip.sampleCount() > static_cast<std::size_t>(INT_MAX / 2)) {
        Log::Warningf("Audio clip \"{}\" is too long to play.", clip.name());
        return 0;
    }
    const AudioClip::Samples& pcm = clip.samples();
    if (pcm.size() != clip.sampleCount()) {
        // Another device holds its samples, or none were made.
        Log::Warningf("Audio clip \"{}\" has no samples this device can play; it plays silently.", clip.name());
        backend->buffers.emplace(&clip, 0);
        return 0;
    }
    backend->MakeCurrent();
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                 clip.sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        buffer = 0;  // kept as 0 so the clip is not tried (and logged) again on every play
        Log::Warningf("Audio clip \"{}\" could not be uploaded; it plays silently.", clip.name());
    }
    backend->buffers.emplace(&clip, buffer);
    return buffer;
}

void AudioDevice::MakeCurrent() { backend->MakeCurrent(); }

}  // namespace engine
