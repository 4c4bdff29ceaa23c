// Plays every sound of the game through a fixed set of sources: one-shot effects on a small
// pool of sources (a sound that finds them all busy is dropped, never cutting another off), one
// looping sound on a source of its own, and music on the music source. Effects are named by a
// sound id, an index into otherSoundClips:
//   0 level start   1 box collected   2 wrong box   3 colour gate
//   4 score count-up   5 wall or saw crash   6 final crash
// or by one of the four named clips (click, error, small and big magic).
//
// Which track plays when is StateMusic's: the menu track on the main menu, the driving track in
// play. The music source loops, so a track carries on until music is switched off or another is
// asked for.
#pragma once

#include <cstdint>
#include <vector>

#include "game/flow/ManagerBaseClass.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class SoundManager final : public ManagerBaseClass {
public:
    static SoundManager* instance;

    // Sound ids every game caller relies on: otherSoundClips holds at least this many.
    static constexpr int kRequiredSoundIds = 7;
    // Seconds into track 0 at which PlayMusic() starts it.
    static constexpr float kFirstTrackStart = 1.33f;
    // Random pitch is 1 plus a draw from [-kPitchSpread, kPitchSpread].
    static constexpr float kPitchSpread = 0.1f;

    bool soundsEnabled = true;  // "Sounds" in the saved preferences
    bool musicEnabled = true;   // "Music" in the saved preferences
    engine::AudioSource* musicAS = nullptr;  // its volume is the music volume setting
    engine::AudioSource* sawingLoopAS = nullptr;
    engine::AudioSource* grindstoneAS = nullptr;

    // The sources and clips the scene builder made (it calls these once, before start-up, and
    // SetClips last: it readies each source for every clip the source may play).
    void SetSources(engine::AudioSource* loopSource, std::vector<engine::AudioSource*> oneShotSources);
    struct NamedClips {
        const engine::AudioClip* click = nullptr;
        const engine::AudioClip* error = nullptr;
        const engine::AudioClip* magicSmall = nullptr;
        const engine::AudioClip* magicBig = nullptr;
    };
    void SetClips(NamedClips named, std::vector<const engine::AudioClip*> soundClips,
                  std::vector<const engine::AudioClip*> music);

    // One-shot sounds. volume in [0, 1]; random pitch draws anew in [0.9, 1.1] for each sound.
    // An id must lie in [0, otherSoundClips.size() - 1]; another writes one log line and plays
    // nothing.
    void PlaySound(const engine::AudioClip* clip, float volume, bool randomPitch);
    void PlaySound(const engine::AudioClip* clip) { PlaySound(clip, 1, false); }
    void PlaySound(const engine::AudioClip* clip, float volume) { PlaySound(clip, volume, false); }
    void PlaySound(const engine::AudioClip* clip, bool randomPitch) { PlaySound(clip, 1, randomPitch); }
    void PlaySound(std::int32_t id, float volume, bool randomPitch);
    void PlaySound(std::int32_t id) { PlaySound(id, 1.0f, false); }
    void PlaySound(std::int32_t id, float volume) { PlaySound(id, volume, false); }
    void PlaySound(std::int32_t id, bool randomPitch) { PlaySound(id, 1.0f, randomPitch); }
    void ClickSound() { PlaySound(sound_Click); }
    void ErrorSound() { PlaySound(sound_Error); }
    void LittleMagicSound() { PlaySound(sound_MagicSmall); }
    void MediumMagicSound() { PlaySound(sound_MagicBig); }
    // The first one-shot source that is not playing, or nullptr.
    engine::AudioSource* GetFreeSoundAudioSource() const;

    // The looping sound (only while sounds are on).
    void PlayLoopSound(std::int32_t id, float volume);
    void PlayLoopSound(std::int32_t id) { PlayLoopSound(id, 1.0f); }
    void StopLoopSound();
    // Every one-shot source and the loop source; the music plays on.
    void StopAllSounds();

    // The next track in turn; track 0 starts 1.33 s in. Nothing while music is off.
    void PlayMusic();
    // Track `id` from its beginning while music is on and id < the number of tracks; a negative
    // id writes one log line and plays nothing.
    void PlayMusic(std::int32_t id);
    void StopMusic();
    bool musicIsPlaying() const;
    // Sets musicEnabled; switching on starts a random track unless music plays already,
    // switching off stops it at once.
    void MusicToggle(bool enable);
    const engine::AudioClip* GetRandomMusicTrack() const;

    // musicIndex back to 0, so the first PlayMusic() starts track 1 (with two or more tracks).
    void InitialSetup() override;

    const engine::AudioClip* soundMagicSmall() const { return sound_MagicSmall; }
    const engine::AudioClip* soundMagicBig() const { return sound_MagicBig; }
    std::size_t soundClipCount() const { return otherSoundClips.size(); }
    std::size_t musicTrackCount() const { return musicClips.size(); }
    // Track `id`, or nullptr when there is no such track.
    const engine::AudioClip* musicTrack(std::int32_t id) const {
        return id >= 0 && static_cast<std::size_t>(id) < musicClips.size() ? musicClips[static_cast<std::size_t>(id)]
                                                                            : nullptr;
    }
    std::int32_t currentMusicIndex() const { return musicIndex; }

private:
    // Writes the one log line for an id outside [0, otherSoundClips.size() - 1].
    bool ValidSoundId(std::int32_t id) const;

    engine::AudioSource* longLoopSoundAS = nullptr;
    std::vector<engine::AudioSource*> soundAS;
    std::vector<const engine::AudioClip*> musicClips;
    std::int32_t musicIndex = 0;  // the track last started by PlayMusic()
    const engine::AudioClip* sound_Click = nullptr;
    const engine::AudioClip* sound_Error = nullptr;
    const engine::AudioClip* sound_MagicSmall = nullptr;
    const engine::AudioClip* sound_MagicBig = nullptr;
    std::vector<const engine::AudioClip*> otherSoundClips;
};

}  // namespace game
