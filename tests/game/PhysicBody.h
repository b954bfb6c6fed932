/*
 * Plays the owner of a physics body in the collision tests. A test writes the wanted position; the
 * descriptor gives the physics system that wish, the current position and the body state, and the
 * element is what gets listed with the system. The resolved position comes back as a message that
 * overwrites both positions, so a body left alone asks to stay where it is.
 */
#pragma once

#include "core/component/Interfaces.h"
#include "game/world/collision/AxisBoxCollD.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/BodyState.h"
#include "game/world/physics/PhysicCollDElement.h"

#include <gtest/gtest.h>

#include <vector>

// A body: its owner sets the wanted position, the system's resolved position becomes the current one.
class PhysicBody final : public IRVClient {
public:
    static constexpr float kHalfWidth = 5.0f;

    // The descriptor and the element hold addresses inside this object, so a body must stay where
    // it was built and not be copied. The ground height starts at the body's own height.
    explicit PhysicBody(const Vector3& at) : wanted(at), current(at), descriptor(this) {
        state.headHeight = 40.0f;
        state.stepHeight = 10.0f;
        state.groundZ = at.z;
        state.ceilingZ = kNoCeiling;
        element.descriptor = &descriptor;
        element.owner = this;
    }

    int32_t QueryInterface(uint32_t, void** out) override { return AnswerInterface(out, nullptr); }
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t) override {
        EXPECT_EQ(sender, nullptr);
        if (message == BodyPositionMessage) {
            current = *reinterpret_cast<const Vector3*>(p1);
            wanted = current;
            ++positions;
        } else if (message == PlatformCarryMessage) {
            // The change arrives by pointer, so its value is copied here.
            yawChanges.push_back(*reinterpret_cast<const float*>(p1));
        }
        return 0;
    }

    Vector3 wanted;
    Vector3 current;
    BodyState state;
    int positions = 0;
    std::vector<float> yawChanges;

private:
    class Descriptor final : public CAnimatedAxisBoxCollD {
    public:
        explicit Descriptor(PhysicBody* body)
            : CAnimatedAxisBoxCollD(&body->wanted, &body->current, &kBox), body_(body) {}
        int32_t IsBody() const override { return 1; }
        BodyState* GetBodyState() const override { return &body_->state; }

    private:
        static constexpr BoundingBox kBox{{-kHalfWidth, -kHalfWidth, 0.0f}, {kHalfWidth, kHalfWidth, 40.0f}};
        PhysicBody* body_;
    };

public:
    Descriptor descriptor;
    CPhysicCollDElement element;
};
