// A sound in memory: mono 16-bit PCM samples at a sample rate, with a name for logs and tests.
// Sixteen bits is what every device plays (the browser's OpenAL included), so storing more would
// only cost memory; clips made from the same samples may share them. The samples never change
// after construction; a device uploads them once, on first play. A clip handed to a device
// (AudioDevice::Adopt) keeps no samples of its own any more, and one that no device will ever
// play may be made without any (LengthOnly): both keep their length, which is all a source
// needs to keep time. A clip must outlive the sources that play it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    using Samples = std::vector<std::int16_t>;

    AudioClip();
    // Samples in [-1, 1], louder ones clamped, rounded to the nearest 16-bit step.
    AudioClip(std::string name, const std::vector<float>& samples, int sampleRate);
    // Shares samples another clip (or a cache of them) holds; nullptr is no samples.
    AudioClip(std::string name, std::shared_ptr<const Samples> samples, int sampleRate);
    static AudioClip FromInt16(std::string name, Samples samples, int sampleRate);
    // A clip of `sampleCount` samples that are never made: for a program that plays nothing.
    static AudioClip LengthOnly(std::string name, std::size_t sampleCount, int sampleRate);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    AudioClip(AudioClip&& other) noexcept;
    AudioClip& operator=(AudioClip&& other) noexcept;
    ~AudioClip();

    const std::string& name() const { return name_; }
    // Empty once a device holds the samples instead, and for a LengthOnly clip.
    const Samples& samples() const { return *samples_; }
    const std::shared_ptr<const Samples>& sharedSamples() const { return samples_; }
    // A copy of the samples in [-1, 1], for inspection (empty when the clip holds none).
    std::vector<float> ToFloat() const;
    int sampleRate() const { return sampleRate_; }
    std::size_t sampleCount() const { return sampleCount_; }
    // Seconds.
    float length() const;

private:
    friend class AudioDevice;
    // For a device that now holds the only copy of the samples.
    void LetGoOfSamples();

    std::string name_;
    std::shared_ptr<const Samples> samples_;
    std::size_t sampleCount_ = 0;  // of the sound, whether or not samples_ still holds them
    int sampleRate_ = 44100;
};

}  // namespace engine
