#pragma once

#include "core/resource/ResourceObject.h"
#include "devices/sound/SampleDescriptorRecord.h"
#include "devices/sound/SoundParams.h"

#include <string>

class CSoundInstance;

class IRVSampleDescriptor {
public:
    // A new instance bound to the descriptor; the caller gives it back to DestroyInstance.
    virtual CSoundInstance* CreateInstance() = 0;
    // Deletes an instance (stopping its sound); null is ignored.
    virtual void DestroyInstance(CSoundInstance* instance) = 0;

protected:
    ~IRVSampleDescriptor() = default;
};

// Resource type 1000 (layout in SampleDescriptorRecord.h): the sample id and parameters of one sound.
class CSampleDescriptor final : public CResourceObject, public IRVSampleDescriptor {
public:
    explicit CSampleDescriptor(const SoundParams& params) : params_(params) {}

    // The descriptor of the record, or null with the reason when the record does not hold one.
    static CSampleDescriptor* Build(const ResourceConstruction& construction, std::string& error);

    const SoundParams& GetParams() const { return params_; }

    CSoundInstance* CreateInstance() override;
    void DestroyInstance(CSoundInstance* instance) override;

private:
    SoundParams params_;
};
