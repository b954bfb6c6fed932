#pragma once

// What a scene's release asks of the sound library: stop every sound channel (the sound-effects manager's
// StopAllChannels). The sound library implements it and the program installs it at start-up; without one,
// nothing is stopped.
class ISoundChannelControl {
public:
    virtual ~ISoundChannelControl() = default;
    virtual void StopAllChannels() = 0;
};

void SetSoundChannelControl(ISoundChannelControl* control);
ISoundChannelControl* GetSoundChannelControl();
