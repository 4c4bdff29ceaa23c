#include "engine/audio/AudioClip.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate) {
    if (sampleRate_ <= 0) {
        Log::Warningf("Audio clip \"{}\": sample rate {} is not positive; using 44100 Hz.", name_, sampleRate_);
        sampleRate_ = 44100;
    }
}

AudioClip AudioClip::FromInt16(std::string name, const std::vector<std::int16_t>& samples, int sampleRate) {
    std::vector<float> converted(samples.size());
    std::transform(samples.begin(), samples.end(), converted.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return AudioClip(std::move(name), std::move(converted), sampleRate);
}

// A device may hold a buffer made from the old address; it is released here and the moved-to
// clip uploads its own on first play.
AudioClip::AudioClip(AudioClip&& other) noexcept
    : name_(std::move(other.name_)), samples_(std::move(other.samples_)), sampleRate_(other.sampleRate_) {
    AudioDevice::ForgetClip(other);
}

AudioClip& AudioClip::operator=(AudioClip&& other) noexcept {
    if (this != &other) {
        AudioDevice::ForgetClip(*this);
        AudioDevice::ForgetClip(other);
        name_ = std::move(other.name_);
        samples_ = std::move(other.samples_);
        sampleRate_ = other.sampleRate_;
    }
    return *this;
}

AudioClip::~AudioClip() { AudioDevice::ForgetClip(*this); }

float AudioClip::length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }

}  // namespace engine
