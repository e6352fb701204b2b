/*
 * Turns a fixed table of sound files into decoded clips and sets up the object that plays them.
 * LoadUiSoundClips reads and decodes each file, and BuildSoundsPlayer hands the resulting list to
 * a new SoundsPlayer. A file that fails costs only its own sound.
 */
#include "sound/UiSoundClips.h"

#include "platform/audio/WavCodec.h"
#include "platform/engine/GameObject.h"
#include "platform/os/Files.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"
#include "sound/AudioPlayerComponent.h"
#include "sound/SoundsPlayer.h"

namespace cvx {

namespace {

constexpr UiSoundFile kFiles[] = {
    {ESound::BUTTON, "click.wav", 1.0f},
    {ESound::CAMERA, "shutter.wav", 1.0f},
    {ESound::COUNTDOWN, "countdown.wav", 1.0f},
};

}  // namespace

std::span<const UiSoundFile> UiSoundFiles() { return kFiles; }

std::filesystem::path UiSoundsDir() { return Paths::AssetsDir() / "sounds"; }

std::vector<SoundToClip> LoadUiSoundClips(const std::filesystem::path& dir) {
    std::vector<SoundToClip> sounds;
    for (const UiSoundFile& file : kFiles) {
        const std::filesystem::path path = dir / file.fileName;
        const auto bytes = ReadFileBytes(path);
        if (!bytes) {
            Log::Warning("UI sound missing: " + path.string());
            continue;
        }
        // The clip is named after the file without its extension, so "click.wav" gives "click".
        AudioClip clip = DecodeWav(*bytes, path.stem().string());
        if (!clip) {
            Log::Warning("UI sound unreadable: " + path.string());
            continue;
        }
        sounds.push_back({file.sound, std::move(clip), file.volume});
    }
    return sounds;
}

void BuildSoundsPlayer(GameObject& object, int audioPlayers) {
    // The players must be on the object before the SoundsPlayer is added, because its Awake
    // collects them only once; any added later would never be used.
    for (int i = 0; i < audioPlayers; ++i) object.AddComponent<AudioPlayerComponent>();
    // A duplicate removes itself at the end of the frame, clips and all.
    object.AddComponent<SoundsPlayer>()->m_sounds = LoadUiSoundClips();
}

}  // namespace cvx
