/*
 * Replaces the physics collision system for tests that need the listing of elements and a ground
 * answer but no real physics. Elements are recorded as they come and go, and ground queries are
 * answered from public fields that a test may change at any time. Messages, registration and
 * element flags have no effect.
 */
#pragma once

#include "core/component/Ids.h"
#include "game/world/message/GameIds.h"
#include "game/world/physics/PhysicCollDElement.h"
#include "game/world/physics/PhysicCollisionSystem.h"

#include <cstdint>
#include <set>

// Keeps the elements that are listed with it and counts the calls; answers ground everywhere at one height
// (or nowhere, while present is false).
class PhysicsDouble final : public IRVPhysicCollisionSystem {
public:
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVPhysicCollisionSystem*>(this),
                               {IRVUnknownId, IRVClientId, IRVPhysicCollisionSystemId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    int32_t Register(IRVClient*, int32_t) override { return 1; }
    int32_t Unregister(IRVClient*) override { return 0; }
    uintptr_t Broadcast(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    // A repeated element is counted again but kept once, so adds can exceed the size of the set.
    // Removing an unlisted element is counted in the same way.
    void Add(CPhysicCollDElement* element) override {
        ++adds;
        elements.insert(element);
    }
    void Remove(CPhysicCollDElement* element) override {
        ++removes;
        elements.erase(element);
    }
    void SetElementFlag(CPhysicCollDElement*, int32_t) override {}
    int32_t QueryGround(GroundContact& out, const float point[2]) override {
        if (!present) {
            return 0;
        }
        // Cleared first so that nothing from an earlier query remains in the hit; without ground,
        // the caller's contact is left untouched.
        out.hit = GroundHit{};
        out.hit.position = {point[0], point[1], height};
        out.hit.normal = normal;
        out.hit.entryId = entryId;
        return 1;
    }

    std::set<CPhysicCollDElement*> elements;
    int adds = 0;
    int removes = 0;
    bool present = true;
    float height = 0.0f;
    Vector3 normal{0.0f, 0.0f, 1.0f};
    int32_t entryId = 1;
};
