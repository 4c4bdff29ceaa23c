/*
 * Turns a TOML table into a SynthRecipe, or into a message that names the key at fault. A table
 * with a "tracks" key is read as a sequence, any other as a single tone. Both go through
 * TableReader, whose reading methods return false on a problem, so the reads are chained and stop
 * at the first failure. A sequence makes a further reader per track on the same error string, has
 * ParsePattern turn the track's text into notes, and lets Repeat fill the length once it is known.
 */
#include "engine/audio/SynthRecipeParser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include <fmt/format.h>

namespace engine {

namespace {

// Accepted in a tone's own table and in each track of a sequence. OnlyKeys checks against this
// list while Voice does the reading, so a new voice key has to be added in both places.
constexpr std::array<std::string_view, 13> kVoiceKeys = {
    "wave", "duty", "detune", "attack", "decay", "sustain", "release",
    "slide", "slideTime", "vibrato", "vibratoRate", "lowPass", "volume",
};
constexpr std::array<std::string_view, 4> kToneKeys = {"frequency", "duration", "loop", "seed"};
constexpr std::array<std::string_view, 6> kSequenceKeys = {"tempo", "beats", "loop", "volume", "seed", "tracks"};
constexpr std::array<std::string_view, 2> kTrackKeys = {"notes", "step"};

constexpr std::array<std::pair<std::string_view, SynthVoice::Wave>, 5> kWaves = {{
    {"sine", SynthVoice::Wave::Sine},
    {"square", SynthVoice::Wave::Square},
    {"triangle", SynthVoice::Wave::Triangle},
    {"saw", SynthVoice::Wave::Saw},
    {"noise", SynthVoice::Wave::Noise},
}};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string Describe(const toml::node& node) {
    if (const auto* s = node.as_string()) return fmt::format("\"{}\"", s->get());
    if (const auto* b = node.as_boolean()) return b->get() ? "true" : "false";
    if (node.is_number()) return fmt::format("{}", node.value<double>().value_or(0));
    if (node.is_table()) return "a table";
    if (node.is_array()) return "an array";
    return "another type";
}

// A note name such as C4, F#3 or Bb2 (octave 0 to 9), in Hz; 0 when it is not one.
float NoteFrequency(std::string_view name) {
    static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0;
    int semitone = kSemitoneOfLetter[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#' || name[i] == 'b') {
        // An accidental may cross the octave: B#3 gives 12 * 4 + 12 = 60, the same as C4, and Cb4
        // gives 59, the same as B3.
        semitone += name[i] == '#' ? 1 : -1;
        ++i;
    }
    // The octave digit must be the last character. The length is tested first, so "C#" is refused
    // without reading past its end.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return 0;
    // MIDI numbering, where A4 is 69. For Bb2 the semitone is 11 - 1 = 10, so 12 * 3 + 10 = 46,
    // and 440 * 2^(-23/12) is about 116.5 Hz.
    const int midi = 12 * (name[i] - '0' + 1) + semitone;
    return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

// Reads typed keys of one table; the first problem becomes the error and later reads fail.
class TableReader {
public:
    // Keeps references to the table and the error string, so both must outlive the reader. The
    // prefix goes before the key in messages, as in "tracks[1].step".
    TableReader(const toml::table& table, std::string prefix, std::string& error)
        : table(table), prefix(std::move(prefix)), error(error) {}

    std::string Path(std::string_view key) const { return prefix + std::string(key); }
    const toml::node* Get(std::string_view key) const { return table.get(key); }

    // Returns false in every case so that callers can return it directly. Without `found` the
    // expectation is the whole message, which suits missing and unknown keys.
    bool Fail(std::string_view key, std::string_view expectation, const toml::node* found = nullptr) {
        if (error.empty())
            error = found ? fmt::format("{}: expected {}, found {}", Path(key), expectation, Describe(*found))
                          : fmt::format("{}: {}", Path(key), expectation);
        return false;
    }

    // Each key must be in at least one of the lists. Callers run this before the other reads, so a
    // misspelt required key is reported as unknown under its own spelling, not as missing.
    template <class... Lists>
    bool OnlyKeys(const Lists&... allowed) {
        for (const auto& [key, node] : table)
            if (!(Contains(allowed, key.str()) || ...)) return Fail(key.str(), "unknown key");
        return true;
    }

    // Leaves `out` as it is when the key is absent.
    bool Number(std::string_view key, float min, float max, float& out) {
        const toml::node* node = Get(key);
        if (!node) return true;
        const std::optional<double> v = node->is_number() ? node->value<double>() : std::nullopt;
        // A negated in-range test also refuses a TOML nan, for which both comparisons are false.
        if (!v || !(*v >= min && *v <= max)) return Fail(key, fmt::format("a number in [{}, {}]", min, max), node);
        out = static_cast<float>(*v);
        return true;
    }

    bool RequiredNumber(std::string_view key, float min, float max, float& out) {
        // Number takes an absent key as success, so absence has to be caught here.
        if (!Get(key)) return Fail(key, fmt::format("missing; expected a number in [{}, {}]", min, max));
        return Number(key, min, max, out);
    }

    bool Bool(std::string_view key, bool& out) {
        const toml::node* node = Get(key);
        if (!node) return true;
        if (!node->is_boolean()) return Fail(key, "true or false", node);
        out = node->as_boolean()->get();
        return true;
    }

    bool Seed(std::uint32_t& out) {
        const toml::node* node = Get("seed");
        if (!node) return true;
        const auto* v = node->as_integer();
        // The range is checked on the 64-bit value, before it is narrowed. 0 passes; Synth::Render
        // replaces it with 1.
        if (!v || v->get() < 0 || v->get() > 0xFFFFFFFFll) return Fail("seed", "a whole number in [0, 4294967295]", node);
        out = static_cast<std::uint32_t>(v->get());
        return true;
    }

    // A number of Hz, or a note name.
    bool Frequency(float& out) {
        constexpr std::string_view expectation = "a number in [1, 20000] or a note name such as \"A4\"";
        const toml::node* node = Get("frequency");
        if (!node) return Fail("frequency", fmt::format("missing; expected {}", expectation));
        // 0 is out of range, so a bad note name or a value of another type fails the one test
        // below. Valid note names all pass it, from Cb0 at about 15.4 Hz to B#9 at about 16744 Hz.
        out = 0;
        if (const auto* name = node->as_string()) {
            out = NoteFrequency(name->get());
        } else if (node->is_number()) {
            out = static_cast<float>(node->value<double>().value_or(0));
        }
        return (out >= 1 && out <= 20000) || Fail("frequency", expectation, node);
    }

    bool Voice(SynthVoice& voice) {
        if (const toml::node* node = Get("wave")) {
            const auto* name = node->as_string();
            const auto it = std::find_if(kWaves.begin(), kWaves.end(),
                                         [&](const auto& w) { return name && w.first == name->get(); });
            if (it == kWaves.end()) return Fail("wave", "one of sine, square, triangle, saw, noise", node);
            voice.wave = it->second;
        }
        return Number("duty", 0.05f, 0.95f, voice.duty) && Number("detune", 0, 100, voice.detune) &&
               Number("attack", 0, 10, voice.attack) && Number("decay", 0, 10, voice.decay) &&
               Number("sustain", 0, 1, voice.sustain) && Number("release", 0, 10, voice.release) &&
               Number("slide", -48, 48, voice.slide) && Number("slideTime", 0, 10, voice.slideTime) &&
               Number("vibrato", 0, 12, voice.vibrato) && Number("vibratoRate", 0, 50, voice.vibratoRate) &&
               Number("lowPass", 0, 20000, voice.lowPass) && Number("volume", 0, 1, voice.volume);
    }

private:
    const toml::table& table;
    std::string prefix;
    std::string& error;
};

// Appends the notes of a pattern; `beats` becomes the pattern's length in beats.
bool ParsePattern(std::string_view pattern, float stepBeats, std::vector<SynthNote>& notes, float& beats,
                  std::string& problem) {
    constexpr std::string_view kHelp = "(a note such as C4, F#3 or Bb2, chords joined by +, . for a rest, :n for n steps)";
    beats = 0;
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        if (pattern[pos] == ' ' || pattern[pos] == '\t' || pattern[pos] == '\n' || pattern[pos] == '|') {
            ++pos;
            continue;
        }
        std::size_t end = pattern.find_first_of(" \t\n|", pos);
        if (end == std::string_view::npos) end = pattern.size();
        const std::string_view token = pattern.substr(pos, end - pos);
        pos = end;

        std::string_view item = token;
        float steps = 1;
        if (const std::size_t colon = token.find(':'); colon != std::string_view::npos) {
            item = token.substr(0, colon);
            const std::string count(token.substr(colon + 1));
            char* parsedEnd = nullptr;
            steps = std::strtof(count.c_str(), &parsedEnd);
            // The number must use up the whole text, so "2x" is refused, and nan fails the range
            // test.
            if (count.empty() || *parsedEnd != '\0' || !(steps > 0 && steps <= 1024)) {
                problem = fmt::format("\"{}\" holds for {} steps; expected a number in (0, 1024]", token, count);
                return false;
            }
        }
        // With stepBeats 0.5, "C4+E4:2" lasts 2 * 0.5 = 1 beat: both notes start at the current
        // beat, then `beats` moves on by 1. A rest only moves it on.
        const float length = steps * stepBeats;
        if (item != ".") {
            std::size_t from = 0;
            // The <= allows a pass at the very end of the item, so "C4+" and ":2" yield an empty
            // name and are refused.
            while (from <= item.size()) {
                std::size_t plus = item.find('+', from);
                if (plus == std::string_view::npos) plus = item.size();
                const float frequency = NoteFrequency(item.substr(from, plus - from));
                if (frequency <= 0) {
                    problem = fmt::format("\"{}\" is not a note or a rest {}", token, kHelp);
                    return false;
                }
                notes.push_back({beats, length, frequency});
                from = plus + 1;
            }
        }
        beats += length;
    }
    if (beats <= 0) {
        problem = fmt::format("no notes or rests {}", kHelp);
        return false;
    }
    return true;
}

struct ParsedTrack {
    SynthTrack track;
    float patternBeats = 0;
};

bool ReadTrack(const toml::node& node, std::size_t index, ParsedTrack& out, std::string& error) {
    const std::string prefix = fmt::format("tracks[{}].", index);
    const toml::table* table = node.as_table();
    if (!table) {
        error = fmt::format("tracks[{}]: expected a table, found {}", index, Describe(node));
        return false;
    }
    TableReader reader(*table, prefix, error);
    float step = 1;
    if (!reader.OnlyKeys(kVoiceKeys, kTrackKeys) || !reader.Voice(out.track.voice) ||
        !reader.Number("step", 1.0f / 64, 64, step))
        return false;
    const toml::node* notes = reader.Get("notes");
    if (!notes || !notes->is_string())
        return reader.Fail("notes", notes ? "a pattern of notes" : "missing; expected a pattern of notes", notes);
    std::string problem;
    if (!ParsePattern(notes->as_string()->get(), step, out.track.notes, out.patternBeats, problem))
        return reader.Fail("notes", problem);
    return true;
}

// Repeats the pattern of `notes` (one period `patternBeats` long) until `beats` are filled.
void Repeat(std::vector<SynthNote>& notes, float patternBeats, float beats) {
    // Counted before copies are added, so that only the first period is repeated.
    const std::size_t once = notes.size();
    // A 4-beat pattern filling 10 beats is copied at offsets 4 and 8. In the second copy, notes
    // from beats 0 and 1 land on 8 and 9 and stay; those from 2 and 3 would start at 10 and 11 and
    // are dropped.
    for (float offset = patternBeats; offset < beats; offset += patternBeats)
        for (std::size_t i = 0; i < once; ++i) {
            SynthNote copy = notes[i];
            copy.startBeat += offset;
            if (copy.startBeat < beats) notes.push_back(copy);
        }
}

std::optional<SynthRecipe> ReadTone(TableReader& reader) {
    SynthVoice voice;
    float frequency = 0, duration = 0;
    bool loop = false;
    std::uint32_t seed = 1;
    if (!reader.OnlyKeys(kVoiceKeys, kToneKeys) || !reader.Voice(voice) || !reader.Frequency(frequency) ||
        !reader.RequiredNumber("duration", 0.001f, 300, duration) || !reader.Bool("loop", loop) || !reader.Seed(seed))
        return std::nullopt;
    SynthRecipe recipe = SynthRecipe::Tone(voice, frequency, duration);
    recipe.loop = loop;
    recipe.seed = seed;
    return recipe;
}

std::optional<SynthRecipe> ReadSequence(TableReader& reader, std::string& error) {
    SynthRecipe recipe;
    if (!reader.OnlyKeys(kSequenceKeys) || !reader.Number("tempo", 1, 1000, recipe.tempo) ||
        !reader.Number("beats", 0, 4096, recipe.lengthBeats) || !reader.Bool("loop", recipe.loop) ||
        !reader.Number("volume", 0, 1, recipe.volume) || !reader.Seed(recipe.seed))
        return std::nullopt;
    const toml::node* node = reader.Get("tracks");
    // The node must not be null: ParseSynthRecipe comes here only when "tracks" is present.
    const toml::array* tracks = node->as_array();
    if (!tracks || tracks->empty()) {
        reader.Fail("tracks", "an array of at least one track table", node);
        return std::nullopt;
    }
    // Tracks wait here with their pattern lengths until all are read, since a loop's length may
    // come from the longest.
    std::vector<ParsedTrack> parsed(tracks->size());
    float longest = 0;
    for (std::size_t i = 0; i < tracks->size(); ++i) {
        if (!ReadTrack(*tracks->get(i), i, parsed[i], error)) return std::nullopt;
        longest = std::max(longest, parsed[i].patternBeats);
    }
    // With patterns of 4 and 8 beats the loop lasts 8, and the shorter one plays twice. A one-shot
    // without beats stays at 0: nothing is repeated, and Synth::Length finds the end from the
    // notes.
    if (recipe.loop && recipe.lengthBeats <= 0) recipe.lengthBeats = longest;
    // At tempo 60, 400 beats last 400 s and fail; at 120 they last 200 s and pass. Checked after a
    // loop's length is derived, so that length is covered too; Synth::Length would cut a longer
    // clip at the same 300 s.
    if (recipe.lengthBeats * recipe.SecondsPerBeat() > 300) {
        reader.Fail("beats", fmt::format("expected at most 300 seconds of sound; {} beats at tempo {} last {:.0f} s",
                                         recipe.lengthBeats, recipe.tempo,
                                         recipe.lengthBeats * recipe.SecondsPerBeat()));
        return std::nullopt;
    }
    for (ParsedTrack& p : parsed) {
        if (recipe.lengthBeats > 0) Repeat(p.track.notes, p.patternBeats, recipe.lengthBeats);
        recipe.tracks.push_back(std::move(p.track));
    }
    return recipe;
}

}  // namespace

std::optional<SynthRecipe> ParseSynthRecipe(const toml::table& table, std::string& error) {
    // Fail keeps a message that is already there, so an old one must go first. Afterwards `error`
    // is empty exactly when a recipe is returned.
    error.clear();
    TableReader reader(table, "", error);
    return reader.Get("tracks") ? ReadSequence(reader, error) : ReadTone(reader);
}

}  // namespace engine
