#pragma once
// The two sound kinds of the game, which share a name in two scopes:
// Quenwick::AudioType picks the clip folder of the sound manager, the global
// AudioType says which switch an AudioAgent follows.
namespace Quenwick {

enum class AudioType : int {
    Loop = 0,  // "Audio/BGM/"
    Fade = 1,  // "Audio/BGM/"
    Shot = 2,  // "Audio/SFX/"
};

}  // namespace Quenwick

enum class AudioType : int {
    Music = 0,  // the music switch
    Sfx = 1,    // the sound switch
};
