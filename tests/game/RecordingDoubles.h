#pragma once

#include "core/component/Ids.h"
#include "core/resource/ResourceObject.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/projectile/ProjectileSystem.h"
#include "tests/game/StandingActor.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Doubles of the game tests that keep what they are sent.

// One message as a double received it.
struct ReceivedMessage {
    IRVUnknown* sender;
    uint32_t message;
    uintptr_t p1;
    uintptr_t p2;
};

// The messages a double received, in order.
struct MessageLog {
    size_t Count(uint32_t message) const {
        return static_cast<size_t>(
            std::count_if(received.begin(), received.end(),
                          [message](const ReceivedMessage& m) { return m.message == message; }));
    }

    std::vector<ReceivedMessage> received;
};

// A client of the scope that keeps the messages it receives.
class RecordingClient final : public CResourceObject, public IRVClient, public MessageLog {
public:
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVClient*>(this), {IRVUnknownId, IRVClientId});
    }
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override {
        received.push_back({sender, message, p1, p2});
        return 0;
    }
};

// An actor that keeps the messages it receives, with copies of the damage records (of both damage messages)
// and bounce velocities.
class RecordingActor final : public StandingActor, public MessageLog {
public:
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override {
        received.push_back({sender, message, p1, p2});
        if (message == DamageMessage || message == TouchDamageMessage) {
            damage.push_back(*reinterpret_cast<const DamageRecord*>(p1));
        } else if (message == BounceMessage) {
            bounces.push_back(*reinterpret_cast<const Vector3*>(p1));
        }
        return 0;
    }

    std::vector<DamageRecord> damage;
    std::vector<Vector3> bounces;
};

// Keeps the shots it is asked to fire.
class ProjectileSystemDouble final : public IRVProjectileSystem {
public:
    struct Shot {
        CCharacter* projectile;
        Vector3 start;
        Vector3 end;
        float speed;
        float arc;
        int32_t damage;
        uint32_t mask;
        CCharacter* shadow;
        float shadowScale;
    };
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVProjectileSystem*>(this),
                               {IRVUnknownId, IRVClientId, IRVProjectileSystemId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    void Fire(CCharacter* projectile, const Vector3* start, const Vector3* end, float speed, float arc,
              int32_t damage, uint32_t collideMask, CCharacter* shadow, float shadowScale) override {
        shots.push_back({projectile, *start, *end, speed, arc, damage, collideMask, shadow, shadowScale});
    }
    std::vector<Shot> shots;
};
