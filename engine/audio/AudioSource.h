// A component that plays one clip at a time, with volume, pitch, looping and a playhead.
// It plays through the current AudioDevice. With no open device (silent, headless, none) it
// keeps the same state and moves a virtual playhead instead, so isPlaying turns false when a
// clip ends exactly as it would with sound.
// Playback follows real (unscaled) time: sounds play on while the game is paused.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioDevice;

class AudioSource final : public Component {
public:
    enum class State : std::uint8_t { Stopped = 0, Playing = 1, Paused = 2 };

    AudioSource() = default;
    ~AudioSource() override;

    // Stops and rewinds; nullptr leaves the source without a clip.
    void SetClip(const AudioClip* clip);
    const AudioClip* clip() const { return clip_; }
    // Readies `clip` to start on this source, as its first Play would, so that starting it later
    // takes nothing from the heap (OpenAL does, the first time a source meets a clip). Nothing
    // without an open device.
    void Prepare(const AudioClip& clip);

    // [0, 1]; values outside are clamped.
    void SetVolume(float volume);
    float volume() const { return volume_; }
    // Playback speed and pitch together, in [0.05, 4] (1: as recorded); clamped.
    void SetPitch(float pitch);
    float pitch() const { return pitch_; }
    void SetLoop(bool loop);
    bool loop() const { return loop_; }

    // Starts the clip at the playhead (0 unless Pause or SetTime moved it); restarts it from
    // its beginning when it is playing already. Needs a clip and a running component (one log
    // line otherwise).
    void Play();
    // Stops and rewinds to 0.
    void Stop();
    // Holds the playhead; Play resumes from it.
    void Pause();

    // True from Play until Stop, Pause or the end of a clip that does not loop.
    bool isPlaying() const;
    bool isPaused() const { return state_ == State::Paused; }
    // Playhead in seconds of the clip, [0, clip length).
    float time() const;
    void SetTime(float seconds);

    void FrameUpdate() override;
    void OnDeactivated() override;

private:
    friend class AudioDevice;
    // The device goes away: carry on from its playhead without it.
    void LoseDevice();
    // The clip behind this buffer goes away: stop if it is the one bound.
    void LoseBuffer(unsigned buffer);

    // Starts the current play on an OpenAL source; false when there is none to play it on.
    bool StartOnDevice();
    // The OpenAL source bound to `clip`, made on first use; 0 when there is none to play it on.
    unsigned VoiceFor(const AudioClip& clip);
    // Stops and deletes every voice on the device.
    void DeleteVoices();
    void ApplyParameters();
    // Where the device source's playback is now, seconds.
    float DeviceOffset() const;
    bool DeviceSourcePlaying() const;

    const AudioClip* clip_ = nullptr;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    State state_ = State::Stopped;
    float playhead = 0;  // seconds; the live position only while the play is not on the device

    // One OpenAL source per clip played, each bound to its clip's buffer once: OpenAL takes from
    // the heap each time a source's buffer changes, and a source of sound effects changes clips
    // all the time, so changing clips changes OpenAL sources instead.
    struct Voice {
        unsigned buffer = 0;
        unsigned source = 0;
    };
    AudioDevice* device = nullptr;  // the device the voices belong to
    std::vector<Voice> voices;
    unsigned alSource = 0;  // the voice that plays (or played) last
    bool onDevice = false;  // the current play (or pause) runs on alSource
};

}  // namespace engine
