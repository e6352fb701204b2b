#pragma once
// The interface sounds shipped with the app, under "<assets>/sounds/", and
// the object that plays them.
#include <filesystem>
#include <span>
#include <vector>

#include "sound/ESound.h"
#include "sound/SoundToClip.h"

namespace cvx {

class GameObject;

struct UiSoundFile {
    ESound sound;
    const char* fileName;
    float volume;
};

// Which file plays which sound.
std::span<const UiSoundFile> UiSoundFiles();

// Where the files are: "<assets>/sounds".
std::filesystem::path UiSoundsDir();

// One entry per file that could be read, in the order of UiSoundFiles; a
// missing or unreadable file is logged and its sound stays silent.
std::vector<SoundToClip> LoadUiSoundClips(const std::filesystem::path& dir = UiSoundsDir());

// Makes `object` the interface sound player: `audioPlayers` players (how many
// sounds may overlap), the SoundsPlayer and the shipped clips.
inline constexpr int UI_SOUND_AUDIO_PLAYERS = 3;
void BuildSoundsPlayer(GameObject& object, int audioPlayers = UI_SOUND_AUDIO_PLAYERS);

}  // namespace cvx
