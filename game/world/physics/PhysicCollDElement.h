#pragma once

#include "core/component/ListControl.h"

#include <cstdint>

class CPhysicCollisionSystem;
class ICollD;
class IRVClient;

// The node an owner embeds for each descriptor it registers with the physic collision system. The owner
// builds it empty and fills it before adding it. A node destroyed while it is still listed takes itself out.
class CPhysicCollDElement : public CElement {
public:
    CPhysicCollDElement() = default;
    CPhysicCollDElement(const CPhysicCollDElement&) = delete;
    CPhysicCollDElement& operator=(const CPhysicCollDElement&) = delete;
    ~CPhysicCollDElement() override;

    ICollD* descriptor = nullptr;
    // Stored by the system's SetElementFlag; read by nobody in the system.
    int32_t flag = 0;
    // Receives the system's messages about a body.
    IRVClient* owner = nullptr;

private:
    friend class CPhysicCollisionSystem;

    // The system and its list that hold the node, or null.
    CPhysicCollisionSystem* system_ = nullptr;
    CListControl* list_ = nullptr;
};
