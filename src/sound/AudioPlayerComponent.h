#pragma once
// An audio player attached to a game object, so that a layout can give an
// object a number of players and its components can collect them. The
// player stops when the component is disabled or destroyed.
#include <memory>

#include "platform/audio/AudioPlayer.h"
#include "platform/engine/Component.h"

namespace cvx {

class AudioPlayerComponent : public Component {
public:
    // Plays through the sound output.
    AudioPlayerComponent() = default;
    // Plays through `mixer` (tests).
    explicit AudioPlayerComponent(std::shared_ptr<AudioMixer> mixer) : m_player(std::move(mixer)) {}

    AudioPlayer& player() { return m_player; }
    const AudioPlayer& player() const { return m_player; }

protected:
    void OnDisable() override { m_player.Stop(); }

private:
    AudioPlayer m_player;
};

}  // namespace cvx
