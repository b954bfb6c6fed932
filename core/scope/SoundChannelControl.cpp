/*
 * Keeps one program-wide pointer to the sound channel control, null until set and never deleted
 * here.
 */
#include "core/scope/SoundChannelControl.h"

namespace {

ISoundChannelControl* installedControl = nullptr;

} // namespace

void SetSoundChannelControl(ISoundChannelControl* control) {
    installedControl = control;
}

ISoundChannelControl* GetSoundChannelControl() {
    return installedControl;
}
