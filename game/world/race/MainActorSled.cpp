/*
 * Drives a sled from the pad on top of the shared behaviour in CAbstractSled. Receive passes a
 * message to the base first and then branches: a wake fetches the controller, sound manager and
 * score panel, an update turns pad state into brake, throttle, steering, horn and rumble calls,
 * and a contact trades velocity with another sled. controller_ stays null until a wake finds one,
 * and Update does nothing before that. The sound manager is handed the address of this sled's
 * position, which the destructor withdraws.
 */
#include "game/world/race/MainActorSled.h"

#include "core/app/SFXManagerInterface.h"
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "core/io/Devices.h"
#include "core/resource/Resolve.h"
#include "devices/input/PadState.h"
#include "devices/sound/SampleDescriptor.h"
#include "game/world/collision/CollD.h"
#include "game/world/message/GameMessages.h"
#include "game/world/message/ScorePanelInterface.h"
#include "game/world/race/RacePanel.h"
#include "game/world/race/SledMath.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr uint8_t kRumble = 200;
constexpr int32_t kThrottleColumn = 6;
constexpr int32_t kSteeringColumn = 8;
constexpr float kFullSteer = 128.0f;
constexpr int32_t kStickDeadZone = 10;

using sled_math::Length;
using sled_math::Unit;

} // namespace

CMainActorSled* CMainActorSled::Build(const ResourceConstruction& construction, std::string& error) {
    Characters characters{};
    // CheckRecord must come first: it also fills the characters that the constructor takes.
    if (!CheckRecord(construction, main_actor_sled_record::kSize, false, characters, error)) {
        return nullptr;
    }
    return construction.arena->New<CMainActorSled>(construction.record, construction.key, characters);
}

CMainActorSled::CMainActorSled(ByteView r, uint32_t key, const Characters& characters)
    : CAbstractSled(r, key, false, characters),
      hornReference_(r.U32(main_actor_sled_record::kHornSampleOffset)) {}

CMainActorSled::~CMainActorSled() {
    // Looked up again: at shutdown the manager may be gone before the scopes.
    if (sound_ && GetInterfaceAs<IRVSFXManager>(SFXManagerId, IRVSFXManagerId) == sound_) {
        sound_->SetHearingPosition(nullptr);
    }
}

void CMainActorSled::Link(const ResourceConstruction& construction) {
    LinkSled(construction);
    Schedule();
}

uintptr_t CMainActorSled::Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) {
    CAbstractSled::Receive(sender, message, p1, p2);
    switch (message) {
    case ActorWakeMessage:
        WakePlayer();
        break;
    case AddScoreMessage:
        // Null before the wake, or when the race panel offers no score interface; the points are
        // then dropped.
        if (scorePanel_) {
            scorePanel_->AddScore(static_cast<int32_t>(p1));
        }
        break;
    case ActorUpdateMessage:
        Update();
        break;
    case ContactMessage:
        if (p1 != 0) {
            Bump(sender, *reinterpret_cast<const ContactRecord*>(p1));
        }
        break;
    default:
        break;
    }
    return 0;
}

void CMainActorSled::WakePlayer() {
    // A controller already found makes later wakes do nothing; while none was found, the next wake
    // tries again.
    if (!IsWoken() || controller_) {
        return;
    }
    auto* devices = GetInterfaceAs<IRVDeviceControl>(DeviceControlId, IRVDeviceControlId);
    controller_ = devices ? devices->GetControllerEngine() : nullptr;
    sound_ = GetInterfaceAs<IRVSFXManager>(SFXManagerId, IRVSFXManagerId);
    if (sound_) {
        sound_->SetHearingPosition(&GetTransform()->position.x);
    }
    scorePanel_ = dynamic_cast<IRVScorePanel*>(GetRacePanel());
    if (hornReference_ != 0) {
        horn_.Bind(ResolveAs<CSampleDescriptor>(Loader(), hornReference_, "sled horn sample"));
    }
    horn_.SetPosition(&GetTransform()->position.x);
    // Starts latched, so a triangle already held at the wake stays silent until it is released and
    // pressed again.
    hornLatch_ = true;
}

void CMainActorSled::Update() {
    if (!controller_) {
        return;
    }
    // Handled before the inactive return below, so a sled that stops being active still gets its
    // rumble switched off. A frame of exactly zero seconds also silences the motor.
    if (GetLastFrameSeconds() == 0.0f || !IsOnGround() || IsInactive() || !IsWoken()) {
        controller_->SetVibration(0, 0, 0);
    } else {
        controller_->SetVibration(kRumble, 0, 0);
        if (!GetRunSound().IsPlaying()) {
            GetRunSound().Play();
        }
    }
    if (IsInactive() || !IsWoken()) {
        return;
    }
    const uint32_t buttons = controller_->GetButtons();
    if (buttons & PadButtonTriangle) {
        // The horn sounds once per press. The latch is set even when the horn was still playing,
        // so that press does not sound later while the button stays down.
        if (!horn_.IsPlaying() && !hornLatch_) {
            horn_.Play();
        }
        hornLatch_ = true;
    } else {
        hornLatch_ = false;
    }
    // Square wins over cross: with both held the sled only brakes.
    if (buttons & PadButtonSquare) {
        Brake();
    } else if (buttons & PadButtonCross) {
        Accelerate();
        ScaleThrottle(Tuning(kThrottleColumn));
    }
    // Left wins over right, and the stick counts only when neither is pressed. The cast truncates
    // towards zero: at scale 0.5 a direction button steers by 64, and a stick offset of 11 gives
    // 5.5, so 5. An offset of 10 or less either way makes no Steer call.
    const float scale = Tuning(kSteeringColumn);
    if (buttons & PadButtonLeft) {
        Steer(static_cast<int32_t>(-kFullSteer * scale));
    } else if (buttons & PadButtonRight) {
        Steer(static_cast<int32_t>(kFullSteer * scale));
    } else {
        const int32_t x = static_cast<int32_t>(controller_->GetAnalog()[0]) - kPadAxisCentre;
        if (std::abs(x) > kStickDeadZone) {
            Steer(static_cast<int32_t>(static_cast<float>(x) * scale));
        }
    }
}

// Only another sled's velocity is written; any other toucher only rumbles.
void CMainActorSled::Bump(IRVUnknown* sender, const ContactRecord& contact) {
    if (IsInactive() || !IsWoken() || IsHeld()) {
        return;
    }
    if (controller_) {
        controller_->SetVibration(kRumble, 0, 0);
    }
    auto* other = dynamic_cast<CAbstractSled*>(sender);
    if (other && other != this && contact.own && contact.other) {
        Vector3& own = *GetVelocity();
        Vector3& theirs = *other->GetVelocity();
        Vector3 closing;
        Vector3Subtract(closing, own, theirs);
        Vector3 ownPosition;
        Vector3 otherPosition;
        contact.own->GetPosition(ownPosition);
        contact.other->GetPosition(otherPosition);
        Vector3 apart;
        Vector3Subtract(apart, otherPosition, ownPosition);
        Vector3 closingUnit;
        Vector3 line;
        // Equal velocities or coinciding positions leave no direction to push along, so both sleds
        // keep their velocity.
        if (Unit(closingUnit, closing) && Unit(line, apart)) {
            const float c = Vector3Dot(closingUnit, line);
            // Positive only while the sleds approach each other; without this test, sleds already
            // parting would be pulled back together.
            if (c > 0.0f) {
                Vector3 impulse;
                // Length times cosine is the closing speed along the line between the sleds. One
                // side loses it and the other gains it, so the sum of both velocities is kept.
                // With own (10,0,0), theirs zero and the other sled straight ahead on x, the
                // impulse is (10,0,0): this sled stops and the other leaves at 10.
                Vector3MulScalar(impulse, line, Length(closing) * c);
                Vector3SubtractInPlace(own, impulse);
                Vector3AddInPlace(theirs, impulse);
            }
        }
    }
    if (!GetRunSound().IsPlaying()) {
        GetRunSound().Play();
    }
}
