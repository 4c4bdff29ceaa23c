#include "game/scene/SoundBuilder.h"

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/audio/SynthRecipeParser.h"
#include "engine/core/GameObject.h"
#include "game/effects/SoundManager.h"
#include "game/effects/StateMusic.h"

namespace game {
namespace {

constexpr int kMaxOneShotSources = 32;
constexpr int kMinMusicRate = 22050, kMaxMusicRate = 48000;  // Hz

// A recipe always renders the same samples, and the music loops take a noticeable part of a
// second to render, so every scene built in one process (the tests build dozens) shares the
// samples of each recipe text it has rendered once at a rate; the clips hold them with the cache.
std::shared_ptr<const engine::AudioClip::Samples> RenderedSamples(const engine::Synth& synth,
                                                                  const engine::SynthRecipe& recipe,
                                                                  const toml::table& table) {
    static std::map<std::string, std::shared_ptr<const engine::AudioClip::Samples>> rendered;
    std::ostringstream text;
    text << synth.sampleRate() << ' ' << table;
    auto [slot, isNew] = rendered.try_emplace(text.str());
    if (isNew) slot->second = synth.Render(recipe, "").sharedSamples();
    return slot->second;
}

// The clip of a recipe, owned by the assets. What is kept of it depends on where it plays. The
// player's sound output (a window's device) takes each clip's samples as soon as they are made
// and holds the only copy; when none could be opened nothing is ever heard, so nothing is made
// but the clips' lengths, which keep the sources' time. With no device, or one for tests, the
// clips keep their samples, shared by every scene of the process, and can be inspected.
const engine::AudioClip* MakeClip(GameSceneContext& ctx, const engine::Synth& synth, const engine::SynthRecipe& recipe,
                                  const toml::table& table, const std::string& name) {
    engine::AudioDevice* device = engine::AudioDevice::Current();
    if (!device || device->mode() != engine::AudioDevice::Mode::Default)
        return &ctx.assets.Make<engine::AudioClip>(name, RenderedSamples(synth, recipe, table), synth.sampleRate());
    if (!device->isOpen())
        return &ctx.assets.Make<engine::AudioClip>(
            engine::AudioClip::LengthOnly(name, synth.SampleCount(recipe), synth.sampleRate()));
    engine::AudioClip& clip = ctx.assets.Make<engine::AudioClip>(synth.Render(recipe, name));
    device->Adopt(clip);
    return &clip;
}

// Makes the clip of the recipe `name` of [sound.recipes]; nullptr (and the one error) when the
// recipe is missing or does not read.
const engine::AudioClip* RenderRecipe(GameSceneContext& ctx, const engine::Synth& synth, const std::string& name) {
    ConfigReader& config = ctx.config;
    const std::string path = fmt::format("sound.recipes.{}", name);
    const toml::table* table = config.Table(path);
    if (!table) return nullptr;
    std::string problem;
    std::optional<engine::SynthRecipe> recipe = engine::ParseSynthRecipe(*table, problem);
    if (!recipe) {
        // The parser names the key inside the recipe ("tracks[1].wave: expected ..."); the
        // reader adds the file and the recipe's own path.
        const std::size_t colon = problem.find(": ");
        std::string expectation = colon == std::string::npos ? problem : problem.substr(colon + 2);
        if (expectation.rfind("expected ", 0) == 0) expectation.erase(0, 9);
        config.Fail(colon == std::string::npos ? path : fmt::format("{}.{}", path, problem.substr(0, colon)),
                    expectation);
        return nullptr;
    }
    return MakeClip(ctx, synth, *recipe, *table, name);
}

// The clips of a list of recipe names at `path`, in order.
std::vector<const engine::AudioClip*> RenderList(GameSceneContext& ctx, const engine::Synth& synth,
                                                 const std::string& path) {
    std::vector<const engine::AudioClip*> clips;
    ConfigReader& config = ctx.config;
    const toml::array* names = config.Array(path);
    if (!names) return clips;
    for (std::size_t i = 0; i < names->size(); ++i) {
        const std::string name = config.String(fmt::format("{}[{}]", path, i));
        if (!config.ok()) break;
        clips.push_back(RenderRecipe(ctx, synth, name));
    }
    return clips;
}

// The index in sound.music of the track named at `path`; 0 (and the one error) when it names none.
std::int32_t MusicTrackAt(ConfigReader& config, const std::string& path) {
    const std::string name = config.String(path);
    const toml::array* names = config.Array("sound.music");
    if (!config.ok() || !names) return 0;
    for (std::size_t i = 0; i < names->size(); ++i)
        if ((*names)[i].value<std::string>() == name) return static_cast<std::int32_t>(i);
    config.Fail(path, "one of the track names of sound.music");
    return 0;
}

engine::AudioSource& AddSource(engine::GameObject& object, bool loop) {
    engine::AudioSource& source = object.AddComponent<engine::AudioSource>();
    source.SetLoop(loop);
    return source;
}

}  // namespace

void BuildSound(GameSceneContext& ctx) {
    ConfigReader& config = ctx.config;
    engine::GameObject& object = ctx.scene.CreateObject("Sound");
    SoundManager& sound = object.AddComponent<SoundManager>();

    const int oneShots = config.Int("sound.oneShotSources", 1, kMaxOneShotSources);
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < oneShots; ++i) sources.push_back(&AddSource(object, false));
    sound.SetSources(&AddSource(object, true), std::move(sources));
    sound.musicAS = &AddSource(object, true);

    const engine::Synth synth;
    // The loops are the longest clips by far; a rate of their own keeps them small.
    const engine::Synth musicSynth(config.Int("sound.musicSampleRate", kMinMusicRate, kMaxMusicRate));
    std::vector<const engine::AudioClip*> ids = RenderList(ctx, synth, "sound.soundIds");
    if (config.ok() && ids.size() < static_cast<std::size_t>(SoundManager::kRequiredSoundIds))
        config.Fail("sound.soundIds",
                    fmt::format("at least {} recipe names (the game plays sound ids 0 to {}), found {}",
                                SoundManager::kRequiredSoundIds, SoundManager::kRequiredSoundIds - 1, ids.size()));
    SoundManager::NamedClips named;
    named.click = RenderRecipe(ctx, synth, config.String("sound.click"));
    named.error = RenderRecipe(ctx, synth, config.String("sound.error"));
    named.magicSmall = RenderRecipe(ctx, synth, config.String("sound.magicSmall"));
    named.magicBig = RenderRecipe(ctx, synth, config.String("sound.magicBig"));
    std::vector<const engine::AudioClip*> music = RenderList(ctx, musicSynth, "sound.music");
    if (config.ok() && music.empty()) config.Fail("sound.music", "at least one recipe name");
    sound.SetClips(named, std::move(ids), std::move(music));

    if (config.Bool("sound.playMusicAtLaunch")) {
        StateMusic& music = object.AddComponent<StateMusic>();
        music.menuTrack = MusicTrackAt(config, "sound.menuMusic");
        music.drivingTrack = MusicTrackAt(config, "sound.drivingMusic");
    }
    ctx.links.soundManager = &sound;
}

}  // namespace game
