/*
 * Plays a named sound by looking up its configured clip and giving it to an idle audio player
 * collected from the same object in Awake. A sound without an entry is silently ignored.
 */
#include "sound/SoundsPlayer.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace cvx {

void SoundsPlayer::Play(ESound sound) { instance().PlaySound(sound); }

void SoundsPlayer::Awake() {
    Singleton<SoundsPlayer>::Awake();
    // A duplicate collects no players, so PlaySound on it finds none and stays silent.
    if (isDuplicate()) return;
    m_sources.clear();
    for (const auto& component : gameObject().components())
        if (auto* source = dynamic_cast<AudioPlayerComponent*>(component.get())) m_sources.emplace_back(source);
}

void SoundsPlayer::PlaySound(ESound sound) {
    const auto entry = std::find_if(m_sounds.begin(), m_sounds.end(),
                                    [sound](const SoundToClip& s) { return s.sound == sound; });
    if (entry == m_sounds.end()) return;
    for (const Ref<AudioPlayerComponent>& ref : m_sources) {
        AudioPlayerComponent* source = ref.get();
        // The Ref is empty once its player component has been destroyed; such a slot is passed
        // over like a busy one.
        if (!source || source->player().isPlaying()) continue;
        AudioPlayer& player = source->player();
        player.setClip(entry->clip);
        player.setVolume(entry->volume);
        player.Play();
        return;
    }
}

}  // namespace cvx
