// What the application object needs from the audio manager: at its first-time
// initialisation, preparing the sound catalogue and then adding the user's own
// sounds from the external gallery; after each screen has started, in apps
// with ambient sounds, collecting that scene's ones.
#pragma once

class AudioHandOver {
public:
    virtual ~AudioHandOver() = default;

    virtual void InitializeAudio() = 0;
    /// Called right after InitializeAudio.
    virtual void RegisterSoundsFromExternalGallery() = 0;
    virtual void SceneStarted() = 0;
};
