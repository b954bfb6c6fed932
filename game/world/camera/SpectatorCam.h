#pragma once

#include "foundation/math/Matrix33.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/actor/ActorManagerClientInfo.h"

#include <array>
#include <cstdint>
#include <string>

class IRVHighLevelController;
class IRVTimer;
class IVisualInstance;

// The stored motion of the free-flying camera.
struct SpectatorMotion {
    Vector3 velocity{};
    Vector3 angularVelocity{};
    float pitch = 0.0f;
    float yaw = 0.0f;
    float moveGain = 0.0f;
    float turnGain = 0.0f;
    int32_t damping = 0;
    bool invert = false;
};

// A free-flying camera steered with the pad (class id 10102): it integrates its turn and move inputs with
// damping in sub-steps of 4 clock ticks and places the rendering camera at the result. Ticks and inputs of
// frames too short for a sub-step carry over to the next frame.
class CSpectatorCam final : public CAbsActor {
public:
    // Null with the reason when the record does not fit the image.
    static CSpectatorCam* Build(const ResourceConstruction& construction, std::string& error);

    CSpectatorCam(ByteView record, uint32_t key, uint32_t startPlacement, uint32_t cameraVisual,
                  const SpectatorMotion& motion)
        : CAbsActor(record), key_(key), startReference_(startPlacement), visualReference_(cameraVisual),
          motion_(motion) {}
    ~CSpectatorCam() override;

    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    ActorKind GetKind() override { return ActorKind::Camera; }
    // The camera publishes no transform.
    ObjectTransform* GetTransform() override { return nullptr; }

    const ObjectTransform& GetPose() const { return transform_; }
    const SpectatorMotion& GetMotion() const { return motion_; }

    void AddTurn(const Vector3& v);
    void AddMove(const Vector3& v);

private:
    enum Button { kUp, kDown, kLeft, kRight, kSquare, kCross, kCircle, kTriangle, kButtonCount };

    void TakePadInput(uint32_t message, uintptr_t p2);
    void ApplyHeldButtons();
    void Step();
    // Sub-steps of the ticks gathered so far; false when none could run yet.
    int32_t TakeSubSteps();

    uint32_t key_;
    uint32_t startReference_;
    uint32_t visualReference_;
    SpectatorMotion motion_;
    Matrix33 startRotation_{};
    ObjectTransform transform_{};
    Vector3 turnInput_{};
    Vector3 moveInput_{};
    std::array<bool, kButtonCount> held_{};
    uint32_t pendingTicks_ = 0;
    IVisualInstance* camera_ = nullptr;
    IRVHighLevelController* controller_ = nullptr;
    IRVTimer* clock_ = nullptr;
    CActorManagerClientInfo clientInfo_;
};
