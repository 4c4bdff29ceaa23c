/*
 * Keeps 16-bit samples behind a shared pointer, and a sample count of its own that outlasts them.
 * Audio devices file their buffers under a clip's address, so moving, assigning and destroying a
 * clip each tell the devices.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// One shared empty vector stands for no samples, so samples_ is never null, even in a moved-from
// clip, and can be dereferenced unchecked.
const std::shared_ptr<const AudioClip::Samples>& NoSamples() {
    static const auto none = std::make_shared<const AudioClip::Samples>();
    return none;
}

std::shared_ptr<const AudioClip::Samples> Quantised(const std::vector<float>& samples) {
    auto out = std::make_shared<AudioClip::Samples>(samples.size());
    std::transform(samples.begin(), samples.end(), out->begin(), [](float s) {
        // Clamping comes first so the result fits 16 bits: 2.0 gives 32767, -1.0 gives -32767, and
        // 0.5 gives 16383.5, rounded to 16384.
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    return out;
}

}  // namespace

AudioClip::AudioClip() : samples_(NoSamples()) {}

AudioClip::AudioClip(std::string name, const std::vector<float>& samples, int sampleRate)
    : AudioClip(std::move(name), Quantised(samples), sampleRate) {}

AudioClip::AudioClip(std::string name, std::shared_ptr<const Samples> samples, int sampleRate)
    : name_(std::move(name)),
      samples_(samples ? std::move(samples) : NoSamples()),
      sampleCount_(samples_->size()),
      sampleRate_(sampleRate) {
    // length() divides by the rate, so it must be positive.
    if (sampleRate_ <= 0) {
        Log::Warningf("Audio clip \"{}\": sample rate {} is not positive; using 44100 Hz.", name_, sampleRate_);
        sampleRate_ = 44100;
    }
}

AudioClip AudioClip::FromInt16(std::string name, Samples samples, int sampleRate) {
    return AudioClip(std::move(name), std::make_shared<const Samples>(std::move(samples)), sampleRate);
}

AudioClip AudioClip::LengthOnly(std::string name, std::size_t sampleCount, int sampleRate) {
    AudioClip clip(std::move(name), nullptr, sampleRate);
    clip.sampleCount_ = sampleCount;
    return clip;
}

// Leaves sampleCount_ alone, so the length holds; a device without a buffer for the clip sees the
// mismatch in size and plays it silently.
void AudioClip::LetGoOfSamples() { samples_ = NoSamples(); }

std::vector<float> AudioClip::ToFloat() const {
    std::vector<float> out(samples_->size());
    std::transform(samples_->begin(), samples_->end(), out.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32767.0f; });
    return out;
}

// A device's buffer of the old address goes with the samples to the new one; sources still
// playing the old clip stop, as they would if it went away.
AudioClip::AudioClip(AudioClip&& other) noexcept
    : name_(std::move(other.name_)),
      samples_(std::exchange(other.samples_, NoSamples())),
      sampleCount_(std::exchange(other.sampleCount_, 0)),
      sampleRate_(other.sampleRate_) {
    AudioDevice::MoveClip(other, *this);
}

AudioClip& AudioClip::operator=(AudioClip&& other) noexcept {
    // Without this check, self-assignment would delete the clip's own buffer.
    if (this != &other) {
        // Must come before MoveClip, whose emplace would keep an old entry already filed under
        // this address.
        AudioDevice::ForgetClip(*this);
        name_ = std::move(other.name_);
        samples_ = std::exchange(other.samples_, NoSamples());
        sampleCount_ = std::exchange(other.sampleCount_, 0);
        sampleRate_ = other.sampleRate_;
        AudioDevice::MoveClip(other, *this);
    }
    return *this;
}

// Removes the entry so that a later clip at the same address cannot find this one's buffer.
AudioClip::~AudioClip() { AudioDevice::ForgetClip(*this); }

float AudioClip::length() const { return static_cast<float>(sampleCount_) / static_cast<float>(sampleRate_); }

}  // namespace engine
