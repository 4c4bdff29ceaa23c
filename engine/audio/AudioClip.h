// A sound in memory: mono PCM samples at a sample rate, with a name for logs and tests.
// The samples never change after construction; a device uploads them once, on first play.
// A clip must outlive the sources that play it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip() = default;
    // Samples in [-1, 1] (louder values are clamped when played); sampleRate in Hz, > 0.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);
    static AudioClip FromInt16(std::string name, const std::vector<std::int16_t>& samples, int sampleRate);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    AudioClip(AudioClip&& other) noexcept;
    AudioClip& operator=(AudioClip&& other) noexcept;
    ~AudioClip();

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t sampleCount() const { return samples_.size(); }
    // Seconds.
    float length() const;

private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_ = 44100;
};

}  // namespace engine
