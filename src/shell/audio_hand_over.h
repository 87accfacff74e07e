// What the application object's first-time initialisation needs from the audio
// manager: preparing the sound catalogue, then adding the user's own sounds
// from the external gallery.
#pragma once

class AudioHandOver {
public:
    virtual ~AudioHandOver() = default;

    virtual void InitializeAudio() = 0;
    /// Called right after InitializeAudio.
    virtual void RegisterSoundsFromExternalGallery() = 0;
};
