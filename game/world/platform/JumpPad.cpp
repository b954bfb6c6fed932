/*
 * Runs a pad that charges up when touched and throws a toucher upwards once it is charged. Build
 * checks the record and creates the pad with its character; Link then resolves the references and
 * registers the pad for messages, which drive everything after that. In a frame the update clears
 * touched_, contacts set it again and the post update steps the state, so contacts have to arrive
 * between those two. The character's part 0 gives the solid box and part 1 the trigger box.
 */
#include "game/world/platform/JumpPad.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "devices/sound/SampleDescriptor.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "game/world/platform/JumpPadRecord.h"
#include "game/world/player/MainActor.h"
#include "graphics/character/Character.h"
#include "graphics/character/CharacterRecord.h"
#include "graphics/transform/Transformation.h"

namespace record = jump_pad_record;

namespace {

// The extent of a part that has no box: the descriptors always point at an extent.
constexpr BoundingBox kNoBox{};

const BoundingBox* PartBox(const CCharacter& character, int32_t part) {
    const BoundingBox* box = character.GetPartBox(part);
    return box ? box : &kNoBox;
}

} // namespace

CJumpPad* CJumpPad::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView r = construction.record;
    if (!r.Has(0, record::kSize)) {
        error = "jump pad record outside the image";
        return nullptr;
    }
    const int32_t offset = r.I32(record::kCharacterOffset);
    auto* character = construction.arena->New<CCharacter>();
    // The offset is checked before Bind reads through it. Two parts are required because the solid
    // and trigger boxes use parts 0 and 1.
    if (offset <= 0 || !r.Has(static_cast<size_t>(offset), kCharacterRecordSize) ||
        !character->Bind(r.From(static_cast<size_t>(offset)), *construction.arena, error) ||
        character->GetPartCount() < 2) {
        // A more exact message left by Bind is kept.
        if (error.empty()) {
            error = "jump pad without a character of two parts";
        }
        return nullptr;
    }
    return construction.arena->New<CJumpPad>(r, construction.key, character);
}

CJumpPad::CJumpPad(ByteView r, uint32_t key, CCharacter* character)
    : CAbsActor(r), key_(key), poseReference_(r.U32(record::kPoseOffset)), character_(character),
      launchSpeed_(r.F32(record::kLaunchSpeedOffset)) {
    solidBox_.SetCategory(r.U32(record::kSolidBoxOffset + CollDRecord::kCategory));
    solidBox_.SetCollideMask(r.U32(record::kSolidBoxOffset + CollDRecord::kCollideMask));
    triggerBox_.SetCategory(0);
    triggerBox_.SetCollideMask(1);
    clientInfo_.ReadStoredWindow(r.From(record::kClientInfoOffset));
    chargeSound_.reference = r.U32(record::kChargeSoundOffset);
    launchSound_.reference = r.U32(record::kLaunchSoundOffset);
}

void CJumpPad::Link(const ResourceConstruction& construction) {
    // Stays in force when the pose reference resolves to no transformation.
    pose_.rotation.SetIdentity();
    if (auto* transformation =
            ResolveAs<ITransformation>(construction.resolver, poseReference_, "jump pad pose")) {
        pose_ = *transformation->Evaluate(0.0f);
    }
    character_->Link(construction.resolver);
    // The character must stand at its placement before the part poses go to the descriptors.
    character_->PoseAtPlacement(pose_);
    solidBox_.Set(character_->GetPartPose(0), PartBox(*character_, 0));
    triggerBox_.Set(character_->GetPartPose(1), PartBox(*character_, 1));
    solidNode_.descriptor = &solidBox_;
    triggerNode_.descriptor = &triggerBox_;
    triggerNode_.owner = this;
    for (Sound* sound : {&chargeSound_, &launchSound_}) {
        // A zero reference means no sound: bound is not set here, and Play then skips the
        // instance.
        if (sound->reference != 0) {
            sound->instance.Bind(ResolveAs<CSampleDescriptor>(construction.resolver, sound->reference,
                                                              "jump pad sound sample"));
            sound->instance.SetPosition(&pose_.position.x);
            sound->bound = true;
        }
    }
    physics_ = GetInterfaceAs<IRVPhysicCollisionSystem>(PhysicCollisionSystemId, IRVPhysicCollisionSystemId);
    triggers_ = GetInterfaceAs<IRVLogicCollisionSystem>(LogicCollisionSystemId, IRVLogicCollisionSystemId);
    clientInfo_.SetClient(this, kClientWantsUpdate | kClientWantsPostUpdate | kClientWantsDraw, 0, key_);
    // Registration comes last, so that the boxes, nodes and sounds are ready when messages arrive.
    if (auto* actors = GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId)) {
        actors->Register(this, &clientInfo_);
    }
}

uintptr_t CJumpPad::Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t) {
    switch (message) {
    case ActorWakeMessage:
        SetState(Idle);
        break;
    case ActorActivateMessage:
        Enter();
        break;
    case ActorDeactivateMessage:
        Leave();
        break;
    case ActorUpdateMessage:
        // p1 holds the address of the frame's time step, not the value.
        cycle_.Advance(*reinterpret_cast<const float*>(p1));
        touched_ = false;
        break;
    case ActorPostUpdateMessage:
        // Stepped before the phase is set, because a change of state restarts the cycle and
        // switches the character's set. The pose then belongs to the new state.
        StepState();
        character_->SetPhase(cycle_.GetPhase());
        character_->PoseAtPlacement(pose_);
        break;
    case ActorDrawMessage:
        character_->DrawParts();
        break;
    case ContactMessage:
        Touch(QueryAs<IRVClient>(sender, IRVClientId));
        break;
    default:
        break;
    }
    return 0;
}

// The state's value also selects the character's set. Boxes and duration are read again after the
// switch, since they are asked of the character, and the cycle restarts at 0.
void CJumpPad::SetState(State state) {
    state_ = state;
    character_->SetCurrentSet(state);
    solidBox_.SetExtent(PartBox(*character_, 0));
    triggerBox_.SetExtent(PartBox(*character_, 1));
    cycle_.Init(character_->GetDuration(), 0.0f);
}

void CJumpPad::StepState() {
    switch (state_) {
    case Charging:
        // Charging runs to the end of its cycle even if the toucher leaves.
        if (cycle_.HasOverflowed()) {
            SetState(Charged);
        }
        break;
    case Charged:
        // One frame without a contact drops the charge, and nothing is thrown.
        if (!touched_) {
            SetState(Idle);
        }
        break;
    case Launching:
        if (cycle_.HasOverflowed()) {
            SetState(Idle);
        }
        break;
    case Idle:
        break;
    }
}

namespace {

// A player standing on its ground is not thrown; any other toucher counts as off the ground.
bool StandsOnGround(IRVClient* toucher) {
    auto* actor = QueryAs<IRVActor>(toucher, IRVActorId);
    // The kind has to be checked before the cast, which is valid for a main actor only.
    return actor && actor->GetKind() == ActorKind::MainActor && static_cast<CMainActor*>(actor)->IsOnGround();
}

} // namespace

// The first touch only starts the charge; a throw needs a later contact in the Charged state. A
// player standing there keeps the pad charged through touched_ and is thrown at the first contact
// off the ground. Touches while charging or launching change no state. A null toucher can start
// the charge but is never thrown.
void CJumpPad::Touch(IRVClient* toucher) {
    touched_ = true;
    if (state_ == Idle) {
        SetState(Charging);
        Play(chargeSound_);
    } else if (state_ == Charged && toucher && !StandsOnGround(toucher)) {
        Vector3 launch{0.0f, 0.0f, launchSpeed_};
        // The launch vector is a local, so the receiver must take its values during the call.
        toucher->Receive(toucher, BounceMessage, reinterpret_cast<uintptr_t>(&launch), 0);
        SetState(Launching);
        Play(launchSound_);
    }
}

// Links the two nodes on activation, and Leave undoes it. Either system may be absent, in which
// case its part is skipped.
void CJumpPad::Enter() {
    if (physics_) {
        physics_->Add(&solidNode_);
    }
    if (triggers_) {
        triggers_->Add(&triggerNode_);
    }
}

void CJumpPad::Leave() {
    if (physics_) {
        physics_->Remove(&solidNode_);
    }
    if (triggers_) {
        triggers_->Remove(&triggerNode_);
    }
}

void CJumpPad::Play(Sound& sound) {
    if (sound.bound) {
        sound.instance.Play();
    }
}
