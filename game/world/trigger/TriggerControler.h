#pragma once

#include "core/component/AbsClient.h"
#include "core/resource/ResourceObject.h"

#include <cstdint>
#include <string>

class IRVHighLevelController;

// A pad listener (class id 10251): the pad message it is set for fires its target.
class CTriggerControler final : public CAbsClient, public CResourceObject {
public:
    static CTriggerControler* Build(const ResourceConstruction& construction, std::string& error);

    CTriggerControler(uint32_t message, uint32_t targetReference)
        : message_(message), targetReference_(targetReference) {}
    ~CTriggerControler() override;

    // Resolves the target and registers for the pad's button messages.
    void Link(const ResourceConstruction& construction) override;
    // The configured message: EventFireMessage to the target, as from the message's sender; one that comes
    // back to it meanwhile (the level's links in a cycle) is dropped.
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

private:
    uint32_t message_;
    uint32_t targetReference_;
    IRVClient* target_ = nullptr;
    IRVHighLevelController* controller_ = nullptr;
    bool firing_ = false;
};
