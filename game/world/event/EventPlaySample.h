#pragma once

#include "core/component/AbsClient.h"
#include "core/resource/ResourceObject.h"
#include "devices/sound/SoundInstance.h"
#include "foundation/math/Vector3.h"

#include <cstdint>
#include <string>

// Plays a sample, by chance and with a random frequency spread, where the actor that set it off stands (class
// id 10207). Without a sample of its own it takes the one of the current language.
class CEventPlaySample final : public CAbsClient, public CResourceObject {
public:
    static CEventPlaySample* Build(const ResourceConstruction& construction, std::string& error);

    explicit CEventPlaySample(ByteView record);

    // Chooses the sample (the direct one, else the language's entry: a negative language gives the first,
    // one past the table the first too), binds the instance and takes its frequency as the base.
    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    CSoundInstance& GetInstance() { return instance_; }
    float GetBaseFrequency() const { return baseFrequency_; }

private:
    ByteView record_;
    CSoundInstance instance_;
    float baseFrequency_ = 0.0f;
    // Where the actor that last set it off stood.
    Vector3 position_{};
    float spread_;
    int32_t chance_;
};
