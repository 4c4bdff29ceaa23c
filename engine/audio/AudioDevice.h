// The sound output of the program. One device is current at a time (the latest one made that
// still lives); every AudioSource plays through it. Three modes:
//   Default   OpenAL's default output. When none opens (no sound card, as on CI) one log line
//             says so and the device is silent: sources keep all their state and their
//             playheads advance as if they played.
//   Loopback  OpenAL renders into memory only when Render is called (tests read the mix).
//   Headless  no OpenAL at all (--headless); behaves like a silent device.
// With no device at all, sources behave as with a silent one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
class AudioSource;

class AudioDevice {
public:
    enum class Mode : std::uint8_t { Default = 0, Loopback = 1, Headless = 2 };

    // Hz of the mono mix that Render returns.
    static constexpr int kLoopbackSampleRate = 44100;

    // deviceName: an OpenAL output by name (Default mode only); empty: the system's default.
    explicit AudioDevice(Mode mode = Mode::Default, const std::string& deviceName = "");
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    // Sources that were playing through it carry on silently from where they were.
    ~AudioDevice();

    Mode mode() const { return mode_; }
    // True when OpenAL plays (or renders) the sources; false when silent or headless.
    bool isOpen() const;

    // Gain applied to every source, [0, 1].
    void SetMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }

    // Loopback only: mixes the next `frames` samples of mono float output at
    // kLoopbackSampleRate. Empty in the other modes.
    std::vector<float> Render(int frames);

    // For a clip only this device will play: an open device uploads its samples now and holds
    // the only copy from then on; one that plays nothing needs none. Either way the clip lets go
    // of its own and keeps its length, so it plays (or keeps time) on this device as before;
    // through another device it is silent.
    void Adopt(AudioClip& clip);

    // The device sources play through now, or nullptr.
    static AudioDevice* Current();
    // Releases what any device made from this clip (called when a clip goes away).
    static void ForgetClip(const AudioClip& clip);
    // What any device made from `from` now belongs to `to` (called when a clip is moved); the
    // sources playing it stop.
    static void MoveClip(const AudioClip& from, const AudioClip& to);

private:
    friend class AudioSource;
    struct Backend;

    // For AudioSource: an OpenAL source name (0 when not open), of which an owner may hold
    // several; Forget at the owner's end, once it has deleted them; and the buffer of a clip
    // (uploaded on first use, 0 when not open or the clip is empty).
    unsigned CreateSource(AudioSource& owner);
    void Forget(AudioSource& owner);
    unsigned BufferFor(const AudioClip& clip);
    // Makes this device's context the one OpenAL calls go to.
    void MakeCurrent();

    Mode mode_;
    float masterVolume_ = 1;
    std::unique_ptr<Backend> backend;
};

}  // namespace engine
