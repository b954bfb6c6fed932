#include "devices/sound/SpuManager.h"

#include "core/component/Ids.h"
#include "platform/audio/AudioServices.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float StartBalance = 0.5f;
constexpr float StartCDAudioVolume = 0.8f;
constexpr float NoMixerLevel = 0.5f;
constexpr float LineRange = static_cast<float>(platform::LineMaximum - platform::LineMinimum);

} // namespace

CRVSpuManager::CRVSpuManager() {
    balance_.fill(StartBalance);
    SetCDAudioVolume(StartCDAudioVolume);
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
    const float clamped = std::isnan(level) ? 0.0f : std::clamp(level, 0.0f, 1.0f);
    const auto value = static_cast<uint32_t>(LineRange * clamped + platform::LineMinimum);
    platform::LineValues values{};
    for (size_t k = 0; k < values.size(); ++k) {
        values[k] = static_cast<uint32_t>(static_cast<float>(value) * balance_[k]);
    }
    mixer->SetCdLine(values);
}

float CRVSpuManager::GetCDAudioVolume() {
    platform::Mixer* mixer = platform::GetMixer();
    if (!mixer) {
        return NoMixerLevel;
    }
    const platform::LineValues values = mixer->GetCdLine();
    const size_t loudest =
        static_cast<size_t>(std::max_element(values.begin(), values.end()) - values.begin());
    const float level = static_cast<float>(values[loudest] - platform::LineMinimum) / LineRange;
    if (level > 0.0f) {
        for (size_t k = 0; k < values.size(); ++k) {
            balance_[k] = k == loudest
                              ? 1.0f
                              : static_cast<float>(values[k] - platform::LineMinimum) / LineRange / level;
        }
    }
    return level;
}
