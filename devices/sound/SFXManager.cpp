/*
 * Keeps a table of channels, each tying a handle to a sample, its parameters and a position, and
 * mixes the sounds by distance from the listener. Play fills a row, taking one from a quieter
 * sound when all are playing, and starts a voice on the sample. After each drawn frame the
 * graphics engine's RenderMessage reaches Receive, and Update recomputes volume and pan for the
 * rows still playing. Rows are not cleared when a sound ends: a row counts as free as soon as its
 * voice is silent. Init must run first, as it fetches the mixer and sets the channel count.
 */
#include "devices/sound/SFXManager.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "devices/sound/SampleList.h"
#include "foundation/util/LanguageFile.h"
#include "foundation/util/Trace.h"
#include "platform/audio/AudioServices.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kLanguageFile = "sound.lan";

constexpr float kSoundUnitsPerWorldUnit = 0.0001f;
constexpr float kDistanceConstant = 0.1f;
// Sounds are cut off where the squared distance passes ten times that constant. By default this is
// 1.0, or 10000 world units, where the level has already fallen to 1/11.
constexpr float kAudibleDistanceFactor = 10.0f;
constexpr float kCentrePan = 0.5f;

float Length(const float* v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// (1 - c) / 2 with c the cosine between the direction to the sound and the axis; the centre when either
// has no direction.
float PanFrom(const float* position, const float* listener, const float* axis) {
    const float r[3] = {position[0] - listener[0], position[1] - listener[1], position[2] - listener[2]};
    const float rLength = Length(r);
    const float axisLength = Length(axis);
    // Also keeps the division below from dividing by zero.
    if (rLength == 0.0f || axisLength == 0.0f) {
        return kCentrePan;
    }
    const float dot = (r[0] * axis[0] + r[1] * axis[1] + r[2] * axis[2]) / (rLength * axisLength);
    // Rounding can push the cosine slightly past 1, so it is clamped to keep the pan within 0..1.
    // A sound along the axis gives 0, one at right angles 0.5, one opposite 1.
    return (1.0f - std::clamp(dot, -1.0f, 1.0f)) * 0.5f;
}

} // namespace

CSFXManager::CSFXManager(platform::WindowSystem& windows) : windows_(windows) {
    ResetChannels();
}

CSFXManager::~CSFXManager() {
    SampleList::Clear();
    if (registeredWithGraphics_) {
        if (auto* engine =
                GetInterfaceAs<IRVComponentServer>(GraphicEngineComponentId, IRVComponentServerId)) {
            engine->Unregister(this);
        }
    }
    // The global slots are emptied only if they still point here, so an object installed since
    // then is left in place.
    if (GetSampleSink() == this) {
        SetSampleSink(nullptr);
    }
    if (GetSoundChannelControl() == this) {
        SetSoundChannelControl(nullptr);
    }
}

int32_t CSFXManager::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IRVSFXManager*>(this),
                           {IRVUnknownId, IRVClientId, IRVSFXManagerId});
}

uintptr_t CSFXManager::Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) {
    if (message == RenderMessage) {
        Update();
    }
    return 0;
}

void CSFXManager::Init() {
    // Without the language file the program is asked to quit, and Init returns before the mixer
    // and the channels are set up.
    if (!ReadLanguageFile()) {
        windows_.ShowFatalMessage("Could not open sound.lan", "Error!");
        windows_.PostQuit(platform::kFatalExitCode);
        return;
    }
    mixer_ = platform::GetMixer();
    // With a count of 0, SetChannelCount below finds no old rows to stop.
    channelCount_ = 0;
    ResetChannels();
    listenerPosition_ = nullptr;
    hearingPosition_ = nullptr;
    listenerAxis_ = nullptr;
    masterVolume_ = 1.0f;
    SetChannelCount(kInitialChannelCount);
    // The graphics engine passes RenderMessage on to its clients once it has drawn the frame.
    if (!registeredWithGraphics_) {
        // The flag prevents a second registration when Init runs again. If the engine is not found
        // the flag stays false, so a later Init tries once more.
        if (auto* engine =
                GetInterfaceAs<IRVComponentServer>(GraphicEngineComponentId, IRVComponentServerId)) {
            engine->Register(this, static_cast<int32_t>(RenderMessage));
            registeredWithGraphics_ = true;
        }
    }
}

bool CSFXManager::ReadLanguageFile() {
    // The two indexes below rely on the count of 2 requested here.
    const std::optional<std::vector<std::string>> lines = ReadLanguageLines(kLanguageFile, 2);
    if (!lines) {
        return false;
    }
    errorCaption_ = (*lines)[0];
    errorText_ = (*lines)[1];
    return true;
}

// Stops the voices of the old rows before wiping them, since without a row their handles could no
// longer reach them.
void CSFXManager::SetChannelCount(int16_t n) {
    for (int16_t i = 0; i < channelCount_; ++i) {
        const Channel& row = channels_[i];
        if (row.sample) {
            row.sample->StopVoice(row.handle, row.params && row.params->Has(kSoundLoops));
        }
    }
    ResetChannels();
    // The clamp keeps every row index within channels_. A count of 0 leaves no row to find or
    // steal, so Play starts nothing.
    channelCount_ = std::clamp<int16_t>(n, 0, kChannelCapacity);
}

// Group scales are reset together with the rows, so changing the channel count also returns every
// volume group to 1.0.
void CSFXManager::ResetChannels() {
    groupScale_.fill(1.0f);
    channels_.fill(Channel{});
}

// The unnamed float is ignored: the starting volume comes from the parameters, the distance and
// the group scale.
void CSFXManager::Play(const SoundParams* params, SoundHandle handle, float, float frequency,
                       const float* position) {
    if (!params || (params->Has(kSoundExclusive) && ExclusiveGroupBusy(*params))) {
        return;
    }
    CDirectSoundSample* sample = SampleList::Find(params->sampleId);
    if (!sample) {
        return;
    }
    int16_t row = FindFreeChannel();
    if (row < 0) {
        row = StealChannel(position, params);
        if (row < 0) {
            return;
        }
        // The old voice is stopped before its row is overwritten; otherwise it would play on with
        // no row to control it.
        const Channel& stolen = channels_[row];
        if (stolen.sample) {
            stolen.sample->StopVoice(stolen.handle, stolen.params && stolen.params->Has(kSoundLoops));
        }
    }
    // The row keeps the params and position pointers, and Update reads through them each frame.
    // Both must stay valid until the row is cleared or reused.
    channels_[row] = Channel{sample, handle, params, position};
    float volume = 0.0f;
    float pan = kCentrePan;
    ComputeVolumePan(&volume, &pan, position, params);
    sample->PlayVoice(handle, volume, frequency, pan, params->Has(kSoundLoops));
}

// Only rows still playing block the group; a row left behind by a finished sound does not.
bool CSFXManager::ExclusiveGroupBusy(const SoundParams& params) const {
    for (int16_t i = 0; i < channelCount_; ++i) {
        const Channel& row = channels_[i];
        if (row.params && row.params->Has(kSoundExclusive) &&
            row.params->exclusiveGroup == params.exclusiveGroup && IsRowPlaying(row)) {
            return true;
        }
    }
    return false;
}

void CSFXManager::Stop(SoundHandle handle) {
    for (int16_t i = 0; i < channelCount_; ++i) {
        Channel& row = channels_[i];
        // Empty rows are skipped, so a handle equal to their default value does not match them.
        // Every row of the handle is stopped and cleared, whereas the setters and getters use only
        // the first.
        if (row.handle == handle && (row.sample || row.params)) {
            if (row.sample) {
                row.sample->StopVoice(handle, row.params && row.params->Has(kSoundLoops));
            }
            row = Channel{};
        }
    }
}

void CSFXManager::SetFrequency(float hertz, SoundHandle handle) {
    if (Channel* row = FirstRowWithSample(handle)) {
        row->sample->SetVoiceFrequency(handle, hertz);
    }
}

void CSFXManager::SetPan(float pan, SoundHandle handle) {
    if (Channel* row = FirstRowWithSample(handle)) {
        row->sample->SetVoicePan(handle, pan);
    }
}

// Holds until the next Update, which recomputes the volume of a playing row that has parameters.
// SetPan is overwritten in the same way.
void CSFXManager::SetVolume(float volume, SoundHandle handle) {
    if (Channel* row = FirstRowWithSample(handle)) {
        row->sample->SetVoiceVolume(handle, volume * masterVolume_);
    }
}

float CSFXManager::GetFrequency(SoundHandle handle) {
    Channel* row = FirstRowWithSample(handle);
    return row ? row->sample->GetVoiceFrequency(handle) : 0.0f;
}

float CSFXManager::GetPan(SoundHandle handle) {
    Channel* row = FirstRowWithSample(handle);
    return row ? row->sample->GetVoicePan(handle) : 0.0f;
}

// Gives the volume last sent to the voice, with the master volume, distance and group scale
// already worked in.
float CSFXManager::GetVolume(SoundHandle handle) {
    Channel* row = FirstRowWithSample(handle);
    return row ? row->sample->GetVoiceVolume(handle) : 0.0f;
}

int32_t CSFXManager::IsPlaying(SoundHandle handle) {
    Channel* row = FirstRowWithSample(handle);
    return row && row->sample->IsVoicePlaying(handle) ? 1 : 0;
}

void CSFXManager::SetPosition(const float* position, SoundHandle handle) {
    const int16_t row = FindChannel(handle);
    if (row >= 0) {
        // Only the pointer changes here; the new place is heard at the next Update.
        channels_[row].position = position;
    }
}

void CSFXManager::StopAllChannels() {
    for (int16_t i = 0; i < channelCount_; ++i) {
        Channel& row = channels_[i];
        if (row.sample) {
            // Silences all voices of the sample, including those belonging to other rows, which
            // are then cleared in their own turn.
            row.sample->StopVoice(kAllVoices, row.params && row.params->Has(kSoundLoops));
        }
        row = Channel{};
    }
}

void CSFXManager::SetGroupVolumeScale(int16_t group, float scale) {
    if (group < 0 || group >= kSoundVolumeGroupCount) {
        TraceFormat("CSFXManager: volume group %d outside 0..63 ignored\n", group);
        return;
    }
    groupScale_[group] = scale;
}

float CSFXManager::GetGroupVolumeScale(int16_t group) {
    return GroupScale(group);
}

// A group outside the table scales by 0, so a sound whose parameters name such a group is silent.
float CSFXManager::GroupScale(int16_t group) const {
    return group >= 0 && group < kSoundVolumeGroupCount ? groupScale_[group] : 0.0f;
}

void CSFXManager::DropSample(uint32_t sampleId) {
    CDirectSoundSample* sample = SampleList::Find(sampleId);
    if (!sample) {
        return;
    }
    // Goes through the whole table, not just the rows in use, and clears them before Remove, so
    // that no row keeps a pointer to the removed sample.
    for (Channel& row : channels_) {
        if (row.sample == sample || (row.params && row.params->sampleId == sampleId)) {
            row = Channel{};
        }
    }
    SampleList::Remove(sampleId);
}

void CSFXManager::AddSample(uint32_t sampleId, std::unique_ptr<uint8_t[]> image, uint32_t imageSize) {
    auto sample = std::make_unique<CDirectSoundSample>(sampleId, std::move(image), imageSize);
    // The result is not needed: a sample without a buffer is still listed and can be found, but
    // PlayVoice refuses it, and its row counts as free again.
    sample->CreateBuffer(mixer_);
    SampleList::Append(std::move(sample));
}

void CSFXManager::ScaleToSoundUnits(float* vector) {
    for (int i = 0; i < 3; ++i) {
        vector[i] *= kSoundUnitsPerWorldUnit;
    }
}

void CSFXManager::Update() {
    for (int16_t i = 0; i < channelCount_; ++i) {
        const Channel& row = channels_[i];
        // IsRowPlaying also ensures that the row has a sample, which the calls below rely on.
        if (row.params && IsRowPlaying(row)) {
            float volume = 0.0f;
            float pan = kCentrePan;
            ComputeVolumePan(&volume, &pan, row.position, row.params);
            row.sample->SetVoiceVolume(row.handle, volume);
            row.sample->SetVoicePan(row.handle, pan);
        }
    }
}

int16_t CSFXManager::FindChannel(SoundHandle handle) {
    for (int16_t i = 0; i < channelCount_; ++i) {
        if (channels_[i].handle == handle && (channels_[i].sample || channels_[i].params)) {
            return i;
        }
    }
    return -1;
}

int16_t CSFXManager::FindFreeChannel() {
    for (int16_t i = 0; i < channelCount_; ++i) {
        // Rows never used and rows whose sound has ended both qualify, so finished sounds need no
        // clean-up.
        if (!IsRowPlaying(channels_[i])) {
            return i;
        }
    }
    return -1;
}

// Picks the quietest row that is strictly quieter than the new sound would be. With a new volume
// of 0.5 against rows at 0.6, 0.3 and 0.2, the third is taken; if all stand at 0.5 the result is
// -1 and Play drops the new sound. A row without parameters is taken at once.
int16_t CSFXManager::StealChannel(const float* position, const SoundParams* params) {
    float newVolume = 0.0f;
    float pan = kCentrePan;
    ComputeVolumePan(&newVolume, &pan, position, params);
    int16_t quietest = -1;
    float quietestVolume = 0.0f;
    for (int16_t i = 0; i < channelCount_; ++i) {
        const Channel& row = channels_[i];
        if (!row.params) {
            return i;
        }
        const float volume = RowVolume(row);
        if (volume < newVolume && (quietest < 0 || volume < quietestVolume)) {
            quietest = i;
            quietestVolume = volume;
        }
    }
    return quietest;
}

float CSFXManager::RowVolume(const Channel& row) {
    float volume = 0.0f;
    float pan = kCentrePan;
    ComputeVolumePan(&volume, &pan, row.position, row.params);
    return volume;
}

// Volume is measured from hearingPosition_ but pan from listenerPosition_ and listenerAxis_, so
// the two points may differ. Sounds that are not positional keep their full level and the centre
// pan.
void CSFXManager::ComputeVolumePan(float* volume, float* pan, const float* position,
                                   const SoundParams* params) {
    *pan = kCentrePan;
    if (!params) {
        *volume = 0.0f;
        return;
    }
    float level = masterVolume_ * params->volume;
    if (params->Has(kSoundPositional)) {
        float d[3] = {0.0f, 0.0f, 0.0f};
        // Without either point the distance stays 0, and the sound plays at full level in the
        // centre.
        if (position && hearingPosition_) {
            for (int i = 0; i < 3; ++i) {
                d[i] = position[i] - hearingPosition_[i];
            }
        }
        ScaleToSoundUnits(d);
        // This is the squared distance, so no root is needed, and the radius counts in squared
        // sound units: 0.04 covers 2000 world units.
        float s = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        if (params->Has(kSoundSubtractRadius)) {
            s -= params->radius;
        }
        // Within the radius the level is not reduced and the pan stays centred.
        if (!(s <= 0.0f)) {
            const float k = params->Has(kSoundOwnDistanceFactor) ? kDistanceConstant * params->distanceFactor
                                                                 : kDistanceConstant;
            if (s > kAudibleDistanceFactor * k) {
                level = 0.0f;
            } else {
                // At 5000 world units s is 0.25, and with k at 0.1 the level is multiplied by 0.1
                // / 0.35, about 0.29.
                level = level * k / (k + s);
                if (position && listenerPosition_ && listenerAxis_) {
                    *pan = PanFrom(position, listenerPosition_, listenerAxis_);
                }
            }
        }
    }
    *volume = level * GroupScale(params->volumeGroup);
}

// Null when the handle has no row or its first row has no sample, so callers can use row->sample
// unchecked.
CSFXManager::Channel* CSFXManager::FirstRowWithSample(SoundHandle handle) {
    const int16_t row = FindChannel(handle);
    return row >= 0 && channels_[row].sample ? &channels_[row] : nullptr;
}

bool CSFXManager::IsRowPlaying(const Channel& row) {
    return row.sample && row.sample->IsVoicePlaying(row.handle);
}
