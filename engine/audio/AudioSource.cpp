/*
 * Keeps the playback state of one source and runs it either on an OpenAL voice or as a silent
 * count of time. Play asks StartOnDevice for a voice: with one, onDevice is true and OpenAL is
 * asked for position and end; without one, FrameUpdate moves playhead itself. VoiceFor sets device
 * along with the first voice, so the OpenAL calls here rely on device being set whenever alSource
 * or onDevice is. LoseDevice and LoseBuffer take voices away again when the device or a clip's
 * buffer goes.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 4.0f;
}  // namespace

AudioSource::~AudioSource() {
    if (!device) return;
    DeleteVoices();
    device->Forget(*this);
}

void AudioSource::SetClip(const AudioClip* clip) {
    Stop();
    clip_ = clip;
}

void AudioSource::Prepare(const AudioClip& clip) { VoiceFor(clip); }

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyParameters();
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::clamp(pitch, kMinPitch, kMaxPitch);
    ApplyParameters();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    ApplyParameters();
}

void AudioSource::Play() {
    if (!clip_) {
        Log::Warningf("Audio source on \"{}\": Play without a clip.", gameObject().name());
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warningf("Audio source on \"{}\": Play while inactive.", gameObject().name());
        return;
    }
    if (state_ == State::Playing) playhead = 0;
    state_ = State::Playing;
    onDevice = StartOnDevice();
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    playhead = 0;
    // onDevice stays true through a pause, so stopping a paused source stops its voice too.
    if (onDevice) {
        device->MakeCurrent();
        alSourceStop(alSource);
    }
    onDevice = false;
}

void AudioSource::Pause() {
    if (!isPlaying()) return;
    // Read before the state changes: time() asks the device only while the state is Playing and
    // would otherwise return the older stored playhead.
    playhead = time();
    state_ = State::Paused;
    if (onDevice) {
        device->MakeCurrent();
        alSourcePause(alSource);
    }
}

bool AudioSource::isPlaying() const {
    if (state_ != State::Playing) return false;
    return onDevice ? DeviceSourcePlaying() : true;
}

float AudioSource::time() const {
    if (state_ == State::Playing && onDevice) return DeviceOffset();
    return playhead;
}

void AudioSource::SetTime(float seconds) {
    const float length = clip_ ? clip_->length() : 0;
    // Just short of the end: an offset at the very end is out of range for OpenAL.
    const float last = clip_ && clip_->sampleCount() > 0 ? length - 1.0f / static_cast<float>(clip_->sampleRate()) : 0;
    // For a 1 s clip at 44100 Hz the last position is about 0.99998 s; without a clip or samples
    // only 0 is left.
    playhead = std::clamp(seconds, 0.0f, std::max(0.0f, last));
    if (onDevice) {
        device->MakeCurrent();
        alSourcef(alSource, AL_SEC_OFFSET, playhead);
    }
}

// Only the virtual playhead moves here; a device source moves by itself and is only asked
// whether it has finished.
void AudioSource::FrameUpdate() {
    if (state_ != State::Playing) return;
    if (onDevice) {
        if (!DeviceSourcePlaying()) Stop();
        return;
    }
    const float length = clip_ ? clip_->length() : 0;
    playhead += scene().time.unscaledDeltaTime * pitch_;
    if (playhead < length) return;
    if (loop_ && length > 0) {
        // Keeps the overshoot so that a loop does not drift: a 2 s clip at 2.03 s goes on from
        // 0.03 s.
        playhead = std::fmod(playhead, length);
    } else {
        Stop();
    }
}

void AudioSource::OnDeactivated() { Stop(); }

unsigned AudioSource::VoiceFor(const AudioClip& clip) {
    // Voices already made tie the source to their device, even when a newer one is current, since
    // one field serves them all.
    AudioDevice* target = device ? device : AudioDevice::Current();
    if (!target || !target->isOpen()) return 0;
    const unsigned buffer = target->BufferFor(clip);
    if (buffer == 0) return 0;
    for (const Voice& voice : voices)
        if (voice.buffer == buffer) return voice.source;
    const unsigned source = target->CreateSource(*this);
    if (!source) return 0;
    // The destructor cleans up only when device is set, so it is set as soon as a voice exists.
    device = target;
    device->MakeCurrent();
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    voices.push_back({buffer, source});
    return source;
}

bool AudioSource::StartOnDevice() {
    const unsigned voice = VoiceFor(*clip_);
    if (voice == 0) return false;
    device->MakeCurrent();
    if (alSource != 0 && alSource != voice) alSourceStop(alSource);
    // Stopping first rewinds a paused or finished source.
    alSourceStop(voice);
    alSource = voice;
    onDevice = true;
    // ApplyParameters writes only to alSource, so a new or idle voice has not had the latest
    // volume, pitch and loop; alSource must be set first.
    ApplyParameters();
    alSourcePlay(alSource);
    if (playhead > 0) alSourcef(alSource, AL_SEC_OFFSET, playhead);
    return true;
}

void AudioSource::ApplyParameters() {
    if (!alSource) return;
    device->MakeCurrent();
    alSourcef(alSource, AL_GAIN, volume_);
    alSourcef(alSource, AL_PITCH, pitch_);
    alSourcei(alSource, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

float AudioSource::DeviceOffset() const {
    device->MakeCurrent();
    ALfloat offset = 0;
    alGetSourcef(alSource, AL_SEC_OFFSET, &offset);
    return offset;
}

bool AudioSource::DeviceSourcePlaying() const {
    device->MakeCurrent();
    ALint sourceState = AL_STOPPED;
    alGetSourcei(alSource, AL_SOURCE_STATE, &sourceState);
    return sourceState == AL_PLAYING;
}

void AudioSource::LoseDevice() {
    if (state_ == State::Playing && onDevice) {
        // Asked before DeleteVoices removes the source. A play that has already finished must
        // become Stopped, or the virtual playhead would start it again from an old position.
        if (DeviceSourcePlaying()) {
            playhead = DeviceOffset();
        } else {
            state_ = State::Stopped;
            playhead = 0;
        }
    }
    onDevice = false;
    DeleteVoices();
    device = nullptr;
}

void AudioSource::DeleteVoices() {
    device->MakeCurrent();
    for (Voice& voice : voices) {
        alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
    }
    voices.clear();
    alSource = 0;
}

void AudioSource::LoseBuffer(unsigned buffer) {
    const auto voice = std::find_if(voices.begin(), voices.end(), [&](const Voice& v) { return v.buffer == buffer; });
    if (voice == voices.end()) return;
    if (voice->source == alSource) {
        // Stop still uses alSource, so the field is cleared after it.
        if (onDevice) Stop();
        alSource = 0;
    }
    device->MakeCurrent();
    alSourceStop(voice->source);
    // OpenAL refuses to delete a buffer that a source still holds, so the voice has to go first.
    alDeleteSources(1, &voice->source);
    voices.erase(voice);
}

}  // namespace engine
