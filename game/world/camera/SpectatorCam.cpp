/*
 * Flies a camera freely from pad input. Pad messages only record held buttons or add to the turn
 * and move inputs; any other message reaching Receive runs Step, which turns elapsed clock ticks
 * into sub-steps, integrates the inputs into velocity and pose, and draws the camera there. Inputs
 * are cleared only once a sub-step has used them. Link must have resolved both the start placement
 * and the camera visual, or Receive ignores every message.
 */
#include "game/world/camera/SpectatorCam.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "core/resource/Resolve.h"
#include "core/timer/TimerInterface.h"
#include "devices/input/HighLevelController.h"
#include "devices/input/PadState.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/camera/SpectatorCamRecord.h"
#include "game/world/message/GameIds.h"
#include "graphics/camera/CameraVisual.h"
#include "graphics/transform/Transformation.h"

#include <algorithm>

namespace {

constexpr uint32_t kPadEventClasses = PadEventButtons | PadEventAxes | 0x20 | 0x40;
constexpr uint32_t kTicksPerSubStep = 4;
// Caps the catch-up after a long frame at 20 ticks of motion.
constexpr uint32_t kMaxSubSteps = 5;
constexpr float kButtonTurn = 0.0008f;
constexpr float kStickYaw = -0.0005f;
constexpr float kStickPitch = -0.0006f;
constexpr uint8_t kAxisCentre = 128;

// The pad's button messages, by bit index, in the camera's button order.
constexpr uint32_t kButtonBits[] = {4, 6, 7, 5, 0xF, 0xE, 0xD, 0xC};

} // namespace

CSpectatorCam* CSpectatorCam::Build(const ResourceConstruction& construction, std::string& error) {
    namespace record = spectator_cam_record;
    const ByteView r = construction.record;
    SpectatorMotion motion;
    if (!r.Has(0, record::kSize) || !r.Read(record::kVelocityOffset, motion.velocity) ||
        !r.Read(record::kAngularVelocityOffset, motion.angularVelocity)) {
        error = "spectator camera record outside the image";
        return nullptr;
    }
    motion.pitch = r.F32(record::kPitchOffset);
    motion.yaw = r.F32(record::kYawOffset);
    motion.moveGain = r.F32(record::kMoveGainOffset);
    motion.turnGain = r.F32(record::kTurnGainOffset);
    motion.damping = r.I32(record::kDampingOffset);
    motion.invert = r.I32(record::kInvertOffset) != 0;
    return construction.arena->New<CSpectatorCam>(r.Sub(0, record::kSize), construction.key,
                                                  r.U32(record::kStartPlacementOffset),
                                                  r.U32(record::kCameraVisualOffset), motion);
}

CSpectatorCam::~CSpectatorCam() {
    // Looked up again: at shutdown the device control may be gone before the scopes. The actor-manager node
    // leaves by itself.
    auto* devices = GetInterfaceAs<IRVDeviceControl>(DeviceControlId, IRVDeviceControlId);
    // The stored pointer is only compared until the device control hands out the same controller,
    // so one that is already gone is not called.
    if (controller_ && devices && devices->GetHighLevelController() == controller_) {
        controller_->Unregister(this);
    }
}

void CSpectatorCam::Link(const ResourceConstruction& construction) {
    clientInfo_.SetWholeTrack(this, kClientWantsPostUpdate, 0, key_);
    auto* start = ResolveAs<ITransformation>(construction.resolver, startReference_, "spectator start");
    auto* visual =
        ResolveAs<CCameraVisual>(construction.resolver, visualReference_, "spectator camera visual");
    // Leaving here keeps camera_ null, which is what Receive tests, and skips both registrations.
    if (!start || !visual) {
        return;
    }
    camera_ = visual->GetInstance();
    if (auto* devices = GetInterfaceAs<IRVDeviceControl>(DeviceControlId, IRVDeviceControlId)) {
        controller_ = devices->GetHighLevelController();
    }
    // One entry for all four event classes: the controller's table holds eight entries for every client.
    if (controller_) {
        const uint32_t mask = kPadEventClasses;
        controller_->Register(this, &mask);
    }
    clock_ = GetInterfaceAs<IRVTimer>(GameTimerId, IRVTimerId);
    transform_ = *start->Evaluate(0.0f);
    // Kept apart from transform_ because Step rebuilds the rotation from this base each time
    // instead of turning the previous result further.
    startRotation_ = transform_.rotation;
    if (auto* actors = GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId)) {
        actors->Register(this, &clientInfo_);
    }
}

uintptr_t CSpectatorCam::Receive(IRVUnknown* sender, uint32_t message, uintptr_t, uintptr_t p2) {
    if (!camera_) {
        return 0;
    }
    void* controller = nullptr;
    // Both kinds of caller arrive through this one method, so the sender's interface, not the
    // message number, tells pad input from the frame update.
    if (sender && sender->QueryInterface(HighLevelControllerId, &controller) && controller) {
        TakePadInput(message, p2);
    } else {
        Step();
    }
    return 0;
}

void CSpectatorCam::AddTurn(const Vector3& v) {
    const float pitch = v.x * motion_.turnGain;
    // Inversion touches pitch alone; yaw and movement keep their sign.
    turnInput_.x += motion_.invert ? -pitch : pitch;
    turnInput_.y += v.y * motion_.turnGain;
    turnInput_.z += v.z * motion_.turnGain;
}

void CSpectatorCam::AddMove(const Vector3& v) {
    Vector3 scaled;
    Vector3MulScalar(scaled, v, motion_.moveGain);
    Vector3AddInPlace(moveInput_, scaled);
}

void CSpectatorCam::TakePadInput(uint32_t message, uintptr_t p2) {
    for (size_t i = 0; i < kButtonCount; ++i) {
        // Button messages only change the held state. The turn or move they cause is added in
        // ApplyHeldButtons, so a held button keeps working without further messages.
        if (message == (PadButtonDownMessage | kButtonBits[i])) {
            held_[i] = true;
            return;
        }
        if (message == (PadButtonUpMessage | kButtonBits[i])) {
            held_[i] = false;
            return;
        }
    }
    if (message != PadAxisMessage && message != PadAxisMessage + 1 && message != PadAxisMessage + 3) {
        return;
    }
    // For axis messages p2 is the address of the axis byte, not the value itself.
    const uint8_t c = *reinterpret_cast<const uint8_t*>(p2);
    if (c == kAxisCentre) {
        return;
    }
    // Maps the byte to -1 up to just under 1: 0 gives -1, 192 gives 0.5. A yaw byte of 192 thus
    // adds -0.00025, before the turn gain. Several axis messages before the next Step add up.
    const float amount = (static_cast<float>(c) - 128.0f) / 128.0f;
    if (message == PadAxisMessage) {
        AddTurn(Vector3{0.0f, 0.0f, amount * kStickYaw});
    } else if (message == PadAxisMessage + 1) {
        AddTurn(Vector3{amount * kStickPitch, 0.0f, 0.0f});
    } else {
        Vector3 axis;
        // The axis is taken from the pose at the time of the message; a positive amount moves the
        // same way as Cross.
        transform_.rotation.GetColumn(axis, 2);
        Vector3ScaleInPlace(axis, amount);
        AddMove(axis);
    }
}

void CSpectatorCam::ApplyHeldButtons() {
    // Opposite buttons do not cancel here: up wins over down, right over left, and Square over
    // Circle.
    if (held_[kUp]) {
        AddTurn(Vector3{kButtonTurn, 0.0f, 0.0f});
    } else if (held_[kDown]) {
        AddTurn(Vector3{-kButtonTurn, 0.0f, 0.0f});
    }
    if (held_[kRight]) {
        AddTurn(Vector3{0.0f, 0.0f, -kButtonTurn});
    } else if (held_[kLeft]) {
        AddTurn(Vector3{0.0f, 0.0f, kButtonTurn});
    }
    Vector3 side;
    transform_.rotation.GetColumn(side, 0);
    if (held_[kSquare]) {
        // Dropping z keeps sideways movement level whatever the camera's tilt.
        AddMove(Vector3{-side.x, -side.y, 0.0f});
    } else if (held_[kCircle]) {
        AddMove(Vector3{side.x, side.y, 0.0f});
    }
    Vector3 view;
    transform_.rotation.GetColumn(view, 2);
    // Tested separately from Cross, so holding both adds two opposite moves that cancel out.
    if (held_[kTriangle]) {
        Vector3 back;
        AddMove(Vector3Negate(back, view));
    }
    if (held_[kCross]) {
        AddMove(view);
    }
}

int32_t CSpectatorCam::TakeSubSteps() {
    pendingTicks_ += clock_ ? clock_->GetDeltaTicks() : 0;
    const uint32_t n = std::min(pendingTicks_ / kTicksPerSubStep, kMaxSubSteps);
    // 11 ticks give 2 sub-steps and carry 3 over. 23 ticks hit the cap of 5 and the remaining 3
    // are dropped, so a stall is not made up over the following frames.
    pendingTicks_ = n == kMaxSubSteps ? 0 : pendingTicks_ - n * kTicksPerSubStep;
    return static_cast<int32_t>(n);
}

void CSpectatorCam::Step() {
    const int32_t n = TakeSubSteps();
    // A frame too short for a sub-step keeps its stick input for the next one; held buttons count once
    // per frame that moves the camera.
    if (n == 0) {
        camera_->Draw(transform_, 0, 0.0f);
        return;
    }
    ApplyHeldButtons();
    Matrix33 pitch;
    pitch.SetRotationYXZ(AngleTurns{motion_.pitch}, AngleTurns{0.0f}, AngleTurns{0.0f});
    // The damping is a percentage to keep: 90 leaves nine tenths of the speed after each sub-step.
    const float keep = static_cast<float>(motion_.damping) * 0.01f;
    for (int32_t i = 0; i < n; ++i) {
        // The same input is added in every sub-step, and the pose moves before damping applies.
        // From rest, with a move input of 1 and damping 90, the first sub-step moves 1 and leaves
        // speed 0.9; the second moves 1.9 and leaves 1.71. Changing this order changes how fast
        // the camera flies.
        Vector3AddInPlace(motion_.angularVelocity, turnInput_);
        Vector3AddInPlace(motion_.velocity, moveInput_);
        motion_.pitch += motion_.angularVelocity.x;
        motion_.yaw += motion_.angularVelocity.z;
        Vector3AddInPlace(transform_.position, motion_.velocity);
        motion_.angularVelocity.z *= keep;
        motion_.angularVelocity.x *= keep;
        Vector3ScaleInPlace(motion_.velocity, keep);
    }
    Matrix33 yaw;
    yaw.SetRotationYXZ(AngleTurns{0.0f}, AngleTurns{0.0f}, AngleTurns{motion_.yaw});
    Matrix33 turned;
    // Yaw multiplies from the left and turns about the fixed vertical axis, while pitch multiplies
    // from the right and tilts about the camera's own side axis. Swapping them would make the
    // horizon roll when turning with the camera tilted.
    Matrix33Multiply(turned, yaw, startRotation_);
    Matrix33Multiply(transform_.rotation, turned, pitch);
    // Cleared only after the sub-steps have run; otherwise one stick message would keep
    // accelerating the camera in later frames.
    Vector3SetZero(turnInput_);
    Vector3SetZero(moveInput_);
    camera_->Draw(transform_, 0, 0.0f);
}
