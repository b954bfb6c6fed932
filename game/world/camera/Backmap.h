#pragma once

#include "core/component/AbsClient.h"
#include "core/resource/ResourceObject.h"
#include "foundation/math/Vector3.h"
#include "game/world/actor/ActorManagerClientInfo.h"

#include <cstdint>
#include <string>

class IAnimatedBool;
class IRV3DSystem;
class IRVActorManager;
class IVisualInstance;

// The level background (class id 10401): a visual drawn every frame at the current camera's position plus
// an offset, with the camera's far distance changed for the time of its drawing.
class CBackmap final : public CAbsClient, public CResourceObject {
public:
    // Null with the reason when the record does not fit the image.
    static CBackmap* Build(const ResourceConstruction& construction, std::string& error);

    CBackmap(uint32_t key, uint32_t visual, bool headingRelative, float farDistance, const Vector3& offset,
             uint32_t visibilitySwitch)
        : key_(key), visualReference_(visual), headingRelative_(headingRelative), farDistance_(farDistance),
          offset_(offset), visibilityReference_(visibilitySwitch) {}

    // Registers as a draw client, then resolves its visual and switch.
    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

private:
    void Draw();

    uint32_t key_;
    uint32_t visualReference_;
    bool headingRelative_;
    float farDistance_;
    Vector3 offset_;
    uint32_t visibilityReference_;
    IVisualInstance* instance_ = nullptr;
    IAnimatedBool* visibility_ = nullptr;
    IRVActorManager* actors_ = nullptr;
    IRV3DSystem* system_ = nullptr;
    CActorManagerClientInfo clientInfo_;
};
