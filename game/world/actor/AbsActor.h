#pragma once

#include "core/component/Interfaces.h"
#include "core/resource/ResourceObject.h"
#include "foundation/math/ObjectTransform.h"
#include "foundation/util/ByteView.h"

#include <cstdint>

class ICharacter;

// ActorKind: the only run-time type test between actors.
enum class ActorKind : int32_t {
    MainActorGun = 0,
    JumpPad = 1,
    MainActor = 4,
    LoudSpeaker = 1002,
    SimpleStateActor = 1210,
    StateActor = 1211,
    Sled = 1212,
    ScyllaHead = 1213,
    PowerUp = 1300,
    StateVisual = 1309,
    SlideOutBridge = 1310,
    GroundSegment = 1400,
    Ornamental = 1401,
    OrnamentalFixed = 1402,
    OrnamentalStatic = 1403,
    OrnamentalStaticVisual = 1404,
    Platform = 1405,
    PlatformFixed = 1406,
    PlatformStatic = 1407,
    PlatformStaticVisual = 1408,
    Camera = 2000,
};

class IRVActor : public IRVClient {
public:
    virtual ActorKind GetKind() = 0;
    virtual ObjectTransform* GetTransform() = 0;
    // The actor's stored data that follows the owner reference.
    virtual ByteView GetDataBlock() = 0;
    // The actor's animated character, or null.
    virtual ICharacter* GetCharacter() = 0;
    // The actor that drives this one, or null for a free actor.
    virtual IRVActor* GetOwner() = 0;
};

// Base of every actor built from scene data. The constructor copies the stored owner reference; Link
// resolves it (ResolveOwner). A free actor (owner reference 0) registers with the actor manager as the last
// step of its own Link; an owned one is stepped by its owner. An actor leaves the manager when its embedded
// client node is destroyed, without a message: its destructor does not call Unregister.
class CAbsActor : public IRVActor, public CResourceObject {
public:
    explicit CAbsActor(ByteView record);

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    ByteView GetDataBlock() override;
    ICharacter* GetCharacter() override { return nullptr; }
    IRVActor* GetOwner() override { return owner_; }

    bool IsFree() const { return ownerReference_ == 0; }

protected:
    // Resolves the stored owner reference to its actor; null (with a trace) when it names no actor.
    void ResolveOwner(IRVScopeProxy* resolver);
    ByteView Record() const { return record_; }

private:
    ByteView record_;
    uint32_t ownerReference_;
    IRVActor* owner_ = nullptr;
};
