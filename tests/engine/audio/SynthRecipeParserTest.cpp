/*
 * Feeds TOML text to ParseSynthRecipe and checks both outcomes: the voice and notes of an accepted
 * recipe, and the exact message for a refused one. Inline snippets go through Parse, which builds
 * a table first and passes along an error string that the tests print on failure or compare word
 * for word. Expected notes are given in beats and hertz, worked out by hand from the pattern text.
 * The last test reads recipes.toml and renders what it finds, so the parser and Synth are
 * exercised together there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>

#include <fmt/format.h>

#include "engine/audio/Synth.h"
#include "engine/audio/SynthRecipeParser.h"

using namespace engine;
using testing::StartsWith;

namespace {

// A snippet that is not valid TOML is recorded as a test failure and becomes an empty table, so
// the caller still has something to pass on. EXPECT is used because ASSERT does not compile in a
// function that returns a value.
toml::table Table(std::string_view text) {
    toml::parse_result parsed = toml::parse(text);
    EXPECT_TRUE(parsed.succeeded()) << text;
    return parsed.succeeded() ? std::move(parsed).table() : toml::table{};
}

std::optional<SynthRecipe> Parse(std::string_view text, std::string& error) {
    return ParseSynthRecipe(Table(text), error);
}

}  // namespace

TEST(SynthRecipeParser, ToneReadsVoiceKeysAndANoteNameOrHertz) {
    std::string error;
    const auto recipe = Parse(R"(
        wave = "square"
        duty = 0.25
        frequency = "A5"
        duration = 0.2
        attack = 0.01
        slide = 7
        lowPass = 3000
        volume = 0.5
    )", error);
    ASSERT_TRUE(recipe) << error;
    ASSERT_EQ(recipe->tracks.size(), 1u);
    const SynthVoice& v = recipe->tracks[0].voice;
    EXPECT_EQ(v.wave, SynthVoice::Wave::Square);
    EXPECT_FLOAT_EQ(v.duty, 0.25f);
    EXPECT_FLOAT_EQ(v.slide, 7);
    EXPECT_FLOAT_EQ(v.lowPass, 3000);
    EXPECT_FLOAT_EQ(v.volume, 0.5f);
    // A5 is one octave above A4, so 440 Hz doubles to 880 Hz.
    EXPECT_NEAR(recipe->tracks[0].notes[0].frequency, 880, 0.01f);
    // The duration key is in seconds and covers the whole sound, so Length gives the same number
    // back.
    EXPECT_NEAR(Synth().Length(*recipe), 0.2f, 1e-6f);

    const auto hertz = Parse("frequency = 440\nduration = 1", error);  // whole numbers are numbers too
    ASSERT_TRUE(hertz) << error;
    EXPECT_FLOAT_EQ(hertz->tracks[0].notes[0].frequency, 440);
}

TEST(SynthRecipeParser, PatternPlacesNotesChordsAndRestsOnTheBeat) {
    std::string error;
    const auto recipe = Parse(R"(
        tempo = 120
        [[tracks]]
        notes = "C4 E4:2 . | C4+G4"
        step = 0.5
    )", error);
    ASSERT_TRUE(recipe) << error;
    const auto& notes = recipe->tracks[0].notes;
    struct Expected {
        float start, length, frequency;
    };
    // With a step of half a beat, C4 fills beats 0 to 0.5, E4:2 holds two steps from 0.5 to 1.5,
    // and the rest takes 1.5 to 2. The bar line takes no time, so both chord notes start at beat 2
    // as separate entries, in the order written.
    const Expected expected[] = {{0, 0.5f, 261.63f}, {0.5f, 1, 329.63f}, {2, 0.5f, 261.63f}, {2, 0.5f, 392.00f}};
    // The loop below indexes expected by the number of notes, so a mismatch has to end the test
    // here.
    ASSERT_EQ(notes.size(), std::size(expected));
    for (std::size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(notes[i].startBeat, expected[i].start);
        EXPECT_FLOAT_EQ(notes[i].lengthBeats, expected[i].length);
        EXPECT_NEAR(notes[i].frequency, expected[i].frequency, 0.01f);
    }
}

TEST(SynthRecipeParser, NoteNamesWithSharpsFlatsAndOctaves) {
    struct Case {
        const char* name;
        float hertz;
    };
    // Sharp and flat spellings of one pitch must agree: C#4 equals Db4. The octave number belongs
    // to the letter before the accidental is applied, so Cb4 is a semitone below C4 and lands on
    // B3, not B4. A0 is four octaves below A4: 440 / 16 = 27.5.
    for (const Case c : {Case{"A4", 440}, Case{"C#4", 277.18f}, Case{"Db4", 277.18f}, Case{"Bb2", 116.54f},
                         Case{"B3", 246.94f}, Case{"Cb4", 246.94f}, Case{"A0", 27.5f}, Case{"C8", 4186.01f}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto recipe = Parse(fmt::format("frequency = \"{}\"\nduration = 0.1", c.name), error);
        ASSERT_TRUE(recipe) << error;
        EXPECT_NEAR(recipe->tracks[0].notes[0].frequency, c.hertz, 0.01f);
    }
}

TEST(SynthRecipeParser, ShorterPatternsRepeatToFillTheLoop) {
    std::string error;
    const auto recipe = Parse(R"(
        loop = true
        [[tracks]]
        notes = "C2 C2 C2 C2 | C2 C2 C2 C2"
        [[tracks]]
        notes = ". C6"
    )", error);
    ASSERT_TRUE(recipe) << error;
    EXPECT_FLOAT_EQ(recipe->lengthBeats, 8);  // the longest pattern
    // The first pattern has eight one-beat steps and the second has two, so the second plays four
    // times and C6 falls on beats 1, 3, 5 and 7.
    ASSERT_EQ(recipe->tracks[1].notes.size(), 4u);
    EXPECT_FLOAT_EQ(recipe->tracks[1].notes[3].startBeat, 7);

    // An explicit beats value sets the length even without loop. The two-beat pattern repeats at
    // beat 2, and a third copy at beat 4 would start past the end at 3, so it is dropped.
    const auto cut = Parse(R"(
        beats = 3
        [[tracks]]
        notes = "C4:2"
    )", error);
    ASSERT_TRUE(cut) << error;
    ASSERT_EQ(cut->tracks[0].notes.size(), 2u);  // the repeat starting at beat 2 still begins inside
    EXPECT_FLOAT_EQ(cut->tracks[0].notes[1].startBeat, 2);
}

TEST(SynthRecipeParser, ProblemsNameTheKey) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Messages start with the path of the key, with tracks counted from zero, so a mistake in the
    // second track reads tracks[1]. Which keys are known depends on the form of the recipe: tempo
    // is refused beside a single tone but accepted beside tracks, and frequency is refused inside
    // a track, where notes set the pitch.
    const Case cases[] = {
        {"wave = \"sawtooth\"\nfrequency = 440\nduration = 1",
         "wave: expected one of sine, square, triangle, saw, noise, found \"sawtooth\""},
        {"frequency = 440", "duration: missing; expected a number in [0.001, 300]"},
        {"frequency = 440\nduration = 1\nattack = -1", "attack: expected a number in [0, 10], found -1"},
        {"frequency = 440\nduration = 1\nsustain = \"full\"", "sustain: expected a number in [0, 1], found \"full\""},
        {"frequency = 440\nduration = 1\natack = 0.1", "atack: unknown key"},
        {"frequency = \"H4\"\nduration = 1", "frequency: expected a number in [1, 20000] or a note name such as "
                                             "\"A4\", found \"H4\""},
        {"frequency = 440\nduration = 1\nloop = 1", "loop: expected true or false, found 1"},
        {"frequency = 440\nduration = 1\ntempo = 120", "tempo: unknown key"},
        {"tracks = []", "tracks: expected an array of at least one track table, found an array"},
        {"tracks = [1]", "tracks[0]: expected a table, found 1"},
        {"[[tracks]]\nwave = \"sine\"", "tracks[0].notes: missing; expected a pattern of notes"},
        {"[[tracks]]\nnotes = \"C4\"\n[[tracks]]\nnotes = \"C4 H4\"",
         "tracks[1].notes: \"H4\" is not a note or a rest (a note such as C4, F#3 or Bb2, chords joined by +, "
         ". for a rest, :n for n steps)"},
        {"[[tracks]]\nnotes = \"C4:x\"", "tracks[0].notes: \"C4:x\" holds for x steps; expected a number in (0, 1024]"},
        {"[[tracks]]\nnotes = \"C4+\"", "tracks[0].notes: \"C4+\" is not a note or a rest (a note such as C4, F#3 or "
                                        "Bb2, chords joined by +, . for a rest, :n for n steps)"},
        {"[[tracks]]\nnotes = \" | \"", "tracks[0].notes: no notes or rests (a note such as C4, F#3 or Bb2, chords "
                                        "joined by +, . for a rest, :n for n steps)"},
        {"[[tracks]]\nnotes = \"C4\"\nfrequency = 3", "tracks[0].frequency: unknown key"},
        {"tempo = 60\nbeats = 400\n[[tracks]]\nnotes = \"C4\"",
         "beats: expected at most 300 seconds of sound; 400 beats at tempo 60 last 400 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(Parse(c.text, error));
        EXPECT_EQ(error, c.error);
    }
}

// The recipe set the game's scene file takes its sounds from: each one must parse and render
// to a clean, audible clip.
TEST(SynthRecipeParser, TheGamesRecipeSetRendersClean) {
    // The recipes are looked up beside this source file, through the path the compiler was given.
    // If that path is relative, the working directory still matters.
    const std::filesystem::path file = std::filesystem::path(__FILE__).parent_path() / "recipes.toml";
    toml::parse_result parsed = toml::parse_file(file.string());
    ASSERT_TRUE(parsed.succeeded()) << parsed.error().description();
    const toml::table& root = parsed.table();
    const char* required[] = {"sounds.levelStart", "sounds.boxCollected", "sounds.wrongBox",   "sounds.gate",
                              "sounds.countUp",    "sounds.crash",        "sounds.finalCrash", "sounds.click",
                              "sounds.error",      "sounds.magicSmall",   "sounds.magicBig"};
    // EXPECT rather than ASSERT, so one run lists all the missing names. A path that does not
    // exist yields an empty view, for which is_table is false.
    for (const char* path : required) EXPECT_TRUE(root.at_path(path).is_table()) << path;

    const Synth synth;
    int loops = 0;
    for (const char* group : {"sounds", "music"}) {
        const toml::table* recipes = root[group].as_table();
        // as_table gives null when the group is absent or is not a table, and the loop
        // dereferences it.
        ASSERT_TRUE(recipes) << group;
        for (const auto& [name, node] : *recipes) {
            SCOPED_TRACE(fmt::format("{}.{}", group, name.str()));
            std::string error;
            const auto recipe = ParseSynthRecipe(*node.as_table(), error);
            // A failed ASSERT leaves the whole test, so recipes after the first refused one are
            // not tried.
            ASSERT_TRUE(recipe) << error;
            const AudioClip clip = synth.Render(*recipe, std::string(name.str()));
            float peak = 0;
            for (float s : clip.ToFloat()) peak = std::max(peak, std::fabs(s));
            EXPECT_LE(peak, 1.0f);
            // The floor catches a recipe that parses but renders to near silence, which the upper
            // bound alone would accept.
            EXPECT_GT(peak, 0.1f);
            // Loops and one-shots have separate length limits: a loop lasts at least 5 s, any
            // other sound at most 3 s.
            if (recipe->loop) {
                ++loops;
                EXPECT_GE(clip.length(), 5.0f);
            } else {
                EXPECT_LE(clip.length(), 3.0f);
            }
        }
    }
    EXPECT_GE(loops, 2);
}
