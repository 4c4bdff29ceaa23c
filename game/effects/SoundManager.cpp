/*
 * Sends effects to the first idle source of a pool, the looping sound to its own source and music
 * to `musicAS`. The sound-id overloads check the id and look up the clip before playing it, and
 * the two enabled flags are tested when a sound or track is asked for. Clearing `soundsEnabled`
 * therefore silences nothing already playing, whereas MusicToggle also stops the music. The
 * sources must be set before SetClips, which prepares them, and before any playback.
 */
#include "game/effects/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

SoundManager* SoundManager::instance = nullptr;

void SoundManager::SetSources(engine::AudioSource* loopSource, std::vector<engine::AudioSource*> oneShotSources) {
    longLoopSoundAS = loopSource;
    soundAS = std::move(oneShotSources);
}

void SoundManager::SetClips(NamedClips named, std::vector<const engine::AudioClip*> soundClips,
                            std::vector<const engine::AudioClip*> music) {
    sound_Click = named.click;
    sound_Error = named.error;
    sound_MagicSmall = named.magicSmall;
    sound_MagicBig = named.magicBig;
    otherSoundClips = std::move(soundClips);
    musicClips = std::move(music);
    // Each source meets every clip it may play here, at start-up, so that no sound takes from
    // the heap in play.
    const auto prepare = [](engine::AudioSource* source, const std::vector<const engine::AudioClip*>& clips) {
        if (!source) return;
        for (const engine::AudioClip* clip : clips)
            if (clip) source->Prepare(*clip);
    };
    std::vector<const engine::AudioClip*> effects = otherSoundClips;
    // The named clips join the list because they play on the same pool; an unset one is skipped by
    // `prepare`.
    effects.insert(effects.end(), {sound_Click, sound_Error, sound_MagicSmall, sound_MagicBig});
    for (engine::AudioSource* source : soundAS) prepare(source, effects);
    // The loop source is given only the numbered clips, as PlayLoopSound accepts nothing but ids.
    prepare(longLoopSoundAS, otherSoundClips);
    prepare(musicAS, musicClips);
}

void SoundManager::InitialSetup() { musicIndex = 0; }

void SoundManager::PlaySound(const engine::AudioClip* clip, float volume, bool randomPitch) {
    if (!soundsEnabled) return;
    // A busy set of sources drops the new sound: cutting one off would be the louder fault.
    engine::AudioSource* source = GetFreeSoundAudioSource();
    if (!source) return;
    source->SetClip(clip);
    source->SetVolume(volume);
    // Pitch is set for every sound, even at plain 1, so that a reused source does not carry over
    // the random pitch of an earlier one.
    float pitch = 1;
    if (randomPitch) pitch += engine::Random::Global().Range(-kPitchSpread, kPitchSpread);
    source->SetPitch(pitch);
    source->Play();
}

void SoundManager::PlaySound(std::int32_t id, float volume, bool randomPitch) {
    // The id is checked before the sound switch, so a bad id is logged even while sounds are off;
    // PlayLoopSound tests the switch first and stays silent.
    if (!ValidSoundId(id)) return;
    PlaySound(otherSoundClips[static_cast<std::size_t>(id)], volume, randomPitch);
}

bool SoundManager::ValidSoundId(std::int32_t id) const {
    // The sign is tested before the cast, since a negative id would turn into a huge unsigned
    // number.
    if (id >= 0 && static_cast<std::size_t>(id) < otherSoundClips.size()) return true;
    engine::Log::Warningf("SoundManager: sound id {} is outside the {} sound clips; nothing plays", id,
                          otherSoundClips.size());
    return false;
}

engine::AudioSource* SoundManager::GetFreeSoundAudioSource() const {
    for (engine::AudioSource* source : soundAS)
        if (!source->isPlaying()) return source;
    return nullptr;
}

void SoundManager::PlayLoopSound(std::int32_t id, float volume) {
    if (!soundsEnabled || !ValidSoundId(id)) return;
    longLoopSoundAS->SetClip(otherSoundClips[static_cast<std::size_t>(id)]);
    longLoopSoundAS->SetVolume(volume);
    longLoopSoundAS->Play();
}

void SoundManager::StopLoopSound() { longLoopSoundAS->Stop(); }

void SoundManager::StopAllSounds() {
    for (engine::AudioSource* source : soundAS) source->Stop();
    StopLoopSound();
}

void SoundManager::PlayMusic() {
    if (!musicEnabled || musicClips.empty()) return;
    // The index moves before the track starts: with three tracks, calls after setup play 1, 2, 0,
    // 1. With a single track it wraps to 0 each time. While music is off the index stays put.
    musicIndex += 1;
    if (static_cast<std::size_t>(musicIndex) >= musicClips.size()) musicIndex = 0;
    musicAS->SetClip(musicClips[static_cast<std::size_t>(musicIndex)]);
    musicAS->Play();
    // After Play: setting the clip rewinds, and Play starts from the playhead it finds.
    if (musicIndex == 0) musicAS->SetTime(kFirstTrackStart);
}

// Leaves `musicIndex` alone, so a later PlayMusic() carries on from its own last track. Track 0
// gets no head start here, and an id past the last track is ignored without a log line.
void SoundManager::PlayMusic(std::int32_t id) {
    if (id < 0) {
        engine::Log::Warningf("SoundManager: music track {} is negative; nothing plays", id);
        return;
    }
    if (!musicEnabled || static_cast<std::size_t>(id) >= musicClips.size()) return;
    musicAS->SetClip(musicClips[static_cast<std::size_t>(id)]);
    musicAS->Play();
}

void SoundManager::StopMusic() { musicAS->Stop(); }

bool SoundManager::musicIsPlaying() const { return musicAS->isPlaying(); }

void SoundManager::MusicToggle(bool enable) {
    musicEnabled = enable;
    if (enable && !musicAS->isPlaying()) {
        // With no tracks nothing starts, but the switch is still stored. The random pick does not
        // move `musicIndex` either.
        if (const engine::AudioClip* track = GetRandomMusicTrack()) {
            musicAS->SetClip(track);
            musicAS->Play();
        }
    } else if (!enable && musicAS->isPlaying()) {
        musicAS->Stop();
    }
}

const engine::AudioClip* SoundManager::GetRandomMusicTrack() const {
    if (musicClips.empty()) return nullptr;
    // Relies on the integer Range leaving out its upper bound: three tracks must give 0, 1 or 2.
    const int index = engine::Random::Global().Range(0, static_cast<int>(musicClips.size()));
    return musicClips[static_cast<std::size_t>(index)];
}

}  // namespace game
