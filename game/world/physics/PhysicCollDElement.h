#pragma once

#include "core/component/ListControl.h"

#include <cstdint>

class ICollD;
class IRVClient;

// The node an owner embeds for each descriptor it registers with the physic collision system. The owner
// builds it empty and fills it before adding it.
class CPhysicCollDElement : public CElement {
public:
    ICollD* descriptor = nullptr;
    // Stored by the system's SetElementFlag; read by nobody in the system.
    int32_t flag = 0;
    // Receives the system's messages about a body.
    IRVClient* owner = nullptr;
};
