// The program in a window is heard: OpenAL Soft's wave writer stands in for the sound card and
// records the mix to a file, which must hold sound once a level is started with a tap. A run
// whose sound device cannot be opened says so once and plays on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "reliability/SpawnedProgram.h"

namespace {

namespace fs = std::filesystem;

struct Recording {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, [-1, 1]
    double seconds() const { return channels && sampleRate ? double(samples.size()) / channels / sampleRate : 0; }
};

template <typename T>
T ReadAt(const std::string& bytes, std::size_t at) {
    T value{};
    if (at + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + at, sizeof(T));
    return value;
}

// A RIFF/WAVE file of 16-bit integer or 32-bit float samples (plain or extensible format), or
// nothing when it is not one.
std::optional<Recording> ReadWave(const std::string& path) {
    const std::string bytes = reliability::ReadWholeFile(path);
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return std::nullopt;
    Recording wave;
    int format = 0, bits = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = std::min<std::size_t>(ReadAt<std::uint32_t>(bytes, at + 4), bytes.size() - at - 8);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            format = ReadAt<std::uint16_t>(bytes, body);
            wave.channels = ReadAt<std::uint16_t>(bytes, body + 2);
            wave.sampleRate = static_cast<int>(ReadAt<std::uint32_t>(bytes, body + 4));
            bits = ReadAt<std::uint16_t>(bytes, body + 14);
            if (format == 0xFFFE) format = ReadAt<std::uint16_t>(bytes, body + 24);  // the sub-format's tag
        } else if (id == "data") {
            if (format == 3 && bits == 32) {
                for (std::size_t i = body; i + 4 <= body + size; i += 4) wave.samples.push_back(ReadAt<float>(bytes, i));
            } else if (format == 1 && bits == 16) {
                for (std::size_t i = body; i + 2 <= body + size; i += 2)
                    wave.samples.push_back(ReadAt<std::int16_t>(bytes, i) / 32768.0f);
            } else {
                return std::nullopt;
            }
        }
        at = body + size + (size & 1);
    }
    if (wave.channels <= 0 || wave.sampleRate <= 0) return std::nullopt;
    return wave;
}

float Rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += double(s) * s;
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / samples.size()));
}

class WindowSound : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("huehauler-sound-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The test run silences OpenAL with the null driver; each test picks its own output.
        ::unsetenv("ALSOFT_DRIVERS");
        ::unsetenv("ALSOFT_CONF");
    }
    void TearDown() override { fs::remove_all(folder); }

    // The program in a window for 2.5 seconds of frames, with a tap on "tap to play" at one.
    reliability::ProgramRun RunLevel() {
        return reliability::RunProgram({"--data-dir", (folder / "data").string(), "--screenshot",
                                        (folder / "shot.png").string(), "--after", "2.5", "--press", "270,740@1"},
                                       folder.string(), 120);
    }

    fs::path folder;
};

TEST_F(WindowSound, AStartedLevelIsHeardThroughTheSoundDevice) {
    const fs::path wave = folder / "mix.wav";
    const fs::path config = folder / "alsoft.conf";
    std::ofstream(config) << "[general]\ndrivers = wave\n[wave]\nfile = " << wave.string() << "\n";
    ::setenv("ALSOFT_CONF", config.c_str(), 1);

    const reliability::ProgramRun run = RunLevel();
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors.find("no sound device"), std::string::npos) << run.errors;
    const std::optional<Recording> mix = ReadWave(wave.string());
    ASSERT_TRUE(mix) << "no readable recording at " << wave;
    EXPECT_GT(mix->seconds(), 0.5);
    // Music and the level's sounds mix to about 0.07; a silent output writes zeros.
    EXPECT_GT(Rms(mix->samples), 0.01f);
}

TEST_F(WindowSound, WithoutASoundDeviceItSaysSoOnceAndPlaysOn) {
    ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    const reliability::ProgramRun run = RunLevel();
    EXPECT_EQ(run.status, 0) << run.errors;
    int lines = 0;
    for (const std::string& line : reliability::Lines(run.errors))
        if (line.find("no sound device could be opened") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1) << run.errors;
    EXPECT_TRUE(fs::exists(folder / "shot.png"));
}

}  // namespace
