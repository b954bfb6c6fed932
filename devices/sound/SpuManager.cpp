/*
 * Drives the mixer's CD-audio line as a level from 0 to 1 with a balance per channel.
 * GetCDAudioVolume also rewrites the balance that the next SetCDAudioVolume applies, so reading
 * before setting keeps the line's current left/right proportions.
 */
#include "devices/sound/SpuManager.h"

#include "core/component/Ids.h"
#include "platform/audio/AudioServices.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kStartBalance = 0.5f;
constexpr float kStartCDAudioVolume = 0.8f;
constexpr float kNoMixerLevel = 0.5f;
constexpr float kLineRange = static_cast<float>(platform::kLineMaximum - platform::kLineMinimum);

} // namespace

CRVSpuManager::CRVSpuManager() {
    // balance_ has no initialiser, so it must be filled before SetCDAudioVolume multiplies by it.
    balance_.fill(kStartBalance);
    SetCDAudioVolume(kStartCDAudioVolume);
}

int32_t CRVSpuManager::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IRVSpuManager*>(this),
                           {IRVUnknownId, IRVClientId, IRVSpuManagerId});
}

uintptr_t CRVSpuManager::Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) {
    return 0;
}

void CRVSpuManager::SetCDAudioVolume(float level) {
    platform::Mixer* mixer = platform::GetMixer();
    if (!mixer) {
        return;
    }
    // NaN is handled apart because std::clamp would let it through, and converting it to an
    // integer is undefined.
    const float clamped = std::isnan(level) ? 0.0f : std::clamp(level, 0.0f, 1.0f);
    const auto value = static_cast<uint32_t>(kLineRange * clamped + platform::kLineMinimum);
    platform::LineValues values{};
    for (size_t k = 0; k < values.size(); ++k) {
        values[k] = static_cast<uint32_t>(static_cast<float>(value) * balance_[k]);
    }
    mixer->SetCdLine(values);
}

float CRVSpuManager::GetCDAudioVolume() {
    platform::Mixer* mixer = platform::GetMixer();
    if (!mixer) {
        return kNoMixerLevel;
    }
    const platform::LineValues values = mixer->GetCdLine();
    const size_t loudest =
        static_cast<size_t>(std::max_element(values.begin(), values.end()) - values.begin());
    const float level = static_cast<float>(values[loudest] - platform::kLineMinimum) / kLineRange;
    // The level is a divisor below, so a silent line must skip this step.
    if (level > 0.0f) {
        for (size_t k = 0; k < values.size(); ++k) {
            // Channel shares of 0.8 and 0.4 give level 0.8 and balances 1.0 and 0.5.
            balance_[k] = k == loudest
                              ? 1.0f
                              : static_cast<float>(values[k] - platform::kLineMinimum) / kLineRange / level;
        }
    }
    return level;
}
