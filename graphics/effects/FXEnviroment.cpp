/*
 * Keeps a fixed pool of particles, ages and moves them by a timer, and turns the live ones into
 * screen quads. index_ is a permutation of the pool's slots: its first liveCount_ entries name the
 * live particles and the rest the free ones, so adding and removing shift no other particle.
 * AddParticle takes the first free entry, Update steps the survivors, and Draw projects them. Link
 * has to run before Update can see a clock, and the scene messages switch the message-driven
 * update and draw on and off.
 */
#include "graphics/effects/FXEnviroment.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/scope/ScopeManager.h"
#include "core/scope/ScopeMessages.h"
#include "core/timer/TimerInterface.h"
#include "foundation/util/ObjectArena.h"
#include "graphics/RenderFrame.h"
#include "graphics/camera/Camera.h"
#include "graphics/effects/ScreenProjection.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/sprite/Sprite.h"
#include "graphics/system2d/2DSystem.h"
#include "graphics/system3d/3DSystem.h"
#include "graphics/system3d/Truncate.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The change rates can carry a channel past either end, so it is clamped before the cast: 300
// gives 255 and 127.9 gives 127.
uint8_t ColourByte(float channel) {
    return static_cast<uint8_t>(TruncateToInt32(std::clamp(channel, 0.0f, 255.0f)));
}

bool IsZero(const Vector3& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

} // namespace

CFXEnviroment* CFXEnviroment::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView record = construction.record;
    if (!record.Has(0, kFXEnviromentRecordSize)) {
        error = "environment record outside the image";
        return nullptr;
    }
    // A pool word of 0x0040002C means 64 particles at offset 44, so 64 x 84 = 5376 bytes must fit
    // there. The stored arrays are only checked, not read. A size of 0 skips the check and gives a
    // pool that refuses every particle.
    const uint32_t poolWord = record.U32(kFXEnviromentPoolWordOffset);
    const size_t size = poolWord >> 16;
    if (size != 0 && (!record.Has(poolWord & 0xFFFF, size * kFXEnviromentParticleSize) ||
                      !record.Has(record.U32(kFXEnviromentIndexWordOffset) & 0xFFFF,
                                  size * kFXEnviromentIndexEntrySize))) {
        error = "environment particle pool outside the image";
        return nullptr;
    }
    ObjectArena& arena = *construction.arena;
    Particle* pool = arena.NewArray<Particle>(size).data();
    uint32_t* index = arena.NewArray<uint32_t>(size).data();
    // Starts as the identity; Update only swaps entries, so each slot stays listed exactly once.
    for (size_t slot = 0; slot < size; ++slot) {
        index[slot] = static_cast<uint32_t>(slot);
    }
    return arena.New<CFXEnviroment>(
        std::span<Particle>(pool, size), std::span<uint32_t>(index, size),
        record.F32(kFXEnviromentDragOffset), record.F32(kFXEnviromentGravityOffset),
        record.U32(kFXEnviromentMenuClockOffset) != 0, record.I32(kFXEnviromentActiveOffset));
}

CFXEnviroment::CFXEnviroment(std::span<Particle> pool, std::span<uint32_t> index, float drag, float gravity,
                             bool menuClock, int32_t active)
    : pool_(pool), index_(index), drag_(drag), gravity_(gravity), menuClock_(menuClock), active_(active) {}

CFXEnviroment::~CFXEnviroment() = default;

void CFXEnviroment::Link(const ResourceConstruction&) {
    systemServer_.Join(SystemServerId, IRVComponentServerId, this, 0);
    scopeManager_.Join(ScopeManagerId, IRVScopeManagerId, this, 0);
    clock_ = GetInterfaceAs<IRVTimer>(menuClock_ ? MenuTimerId : GameTimerId, IRVTimerId);
}

int32_t CFXEnviroment::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IRVFXEnviroment*>(this),
                           {IRVUnknownId, IRVClientId, FXEnviromentInterfaceId});
}

uintptr_t CFXEnviroment::Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) {
    switch (message) {
    case UpdateMessage:
        if (active_) {
            Update();
        }
        break;
    case DrawMessage:
        if (active_) {
            if (auto* system = GetInterfaceAs<IRV3DSystem>(GraphicEngineComponentId, System3DInterfaceId)) {
                Draw(system->GetDisplay(), system);
            }
        }
        break;
    case SceneActiveMessage:
        active_ = 1;
        break;
    case SceneReleasedMessage:
        active_ = 0;
        break;
    default:
        break;
    }
    return 0;
}

int32_t CFXEnviroment::AddParticle(const ParticleSpawn& spawn) {
    if (liveCount_ >= GetPoolSize()) {
        return 0;
    }
    Particle& particle = pool_[index_[static_cast<size_t>(liveCount_)]];
    ++liveCount_;
    // Overwrites the whole slot, which may still hold an expired particle. The frame clock starts
    // at 0 whatever spawn.frame is, so with a frame rate and a sprite the first step recomputes
    // the frame from that clock.
    particle = {spawn, drag_, 0.0f};
    return 1;
}

int32_t CFXEnviroment::Update() {
    const float dt = clock_ ? static_cast<float>(clock_->GetDeltaSeconds()) : 0.0f;
    if (!(dt > 0.0f)) {
        return liveCount_;
    }
    for (int32_t i = 0; i < liveCount_;) {
        Particle& particle = pool_[index_[static_cast<size_t>(i)]];
        particle.state.lifetime -= dt;
        if (particle.state.lifetime <= 0.0f) {
            // The expired entry trades places with the last live one, and i stays put because the
            // entry now there has not been aged yet. With {0, 1, 2} all live, slot 0 expiring
            // gives {2, 1, 0} and a count of 2, and the next AddParticle reuses slot 0.
            std::swap(index_[static_cast<size_t>(i)], index_[static_cast<size_t>(liveCount_ - 1)]);
            --liveCount_;
            continue;
        }
        Step(particle, dt);
        ++i;
    }
    return liveCount_;
}

void CFXEnviroment::Step(Particle& particle, float dt) const {
    ParticleSpawn& p = particle.state;
    // A zero velocity has no direction to normalise. Drag is added along the motion, so a negative
    // value slows the particle and a positive one speeds it up.
    if (!IsZero(p.velocity) && particle.drag != 0.0f) {
        Vector3 direction;
        Vector3Normalize(direction, p.velocity);
        Vector3AddInPlace(p.velocity, Vector3ScaleInPlace(direction, particle.drag * dt));
    }
    p.velocity.z -= dt * gravity_;
    Vector3 moved;
    Vector3AddInPlace(p.position, Vector3MulScalar(moved, p.velocity, dt));
    if (p.sizeChange != 0.0f) {
        p.size += dt * p.sizeChange;
    }
    if (p.redChange != 0.0f) {
        p.red += dt * p.redChange;
    }
    if (p.greenChange != 0.0f) {
        p.green += dt * p.greenChange;
    }
    if (p.blueChange != 0.0f) {
        p.blue += dt * p.blueChange;
    }
    if (p.spin != 0.0f) {
        p.angle += dt * p.spin;
    }
    if (p.frameRate != 0.0f && p.sprite) {
        particle.frameClock += dt * p.frameRate;
        // The animation holds its last frame instead of looping: at 10 frames per second a 4-frame
        // sprite reaches frame 3 after 0.3 seconds and stays there. The max keeps the clamp range
        // valid when the sprite has no frames.
        const int32_t last = std::max(p.sprite->GetFrameCount() - 1, 0);
        p.frame = std::clamp(TruncateToInt32(particle.frameClock), 0, last);
    }
}

int32_t CFXEnviroment::Draw(IRVDisplay* display, IRV3DSystem* system) {
    RenderFrame* frame = GetRenderFrame();
    const I3DCamera* camera = system ? system->GetCamera() : nullptr;
    if (!frame || !camera || liveCount_ == 0) {
        return liveCount_;
    }
    // Room for the whole pool, which liveCount_ cannot exceed, so quad stays inside the block.
    BillboardQuad* quads = frame->AllocRenderHeap(GetPoolSize());
    if (!quads) {
        return liveCount_;
    }
    const ScreenSize screen = GetScreenSize(display);
    const float distance = static_cast<float>(camera->GetProjectionDistance());
    const float screenHeight = static_cast<float>(Get2DScreenSize().height);
    BillboardQuad* quad = quads;
    for (int32_t i = 0; i < liveCount_; ++i) {
        const ParticleSpawn& p = GetLiveParticle(i).state;
        const SpriteFrame* image = p.sprite ? p.sprite->GetFrame(p.frame) : nullptr;
        ScreenPoint at;
        if (p.lifetime == 0.0f || !image || !ProjectToScreen(*frame, screen, p.position, at)) {
            continue;
        }
        // Half the quad's diagonal in pixels. On a height of 240, a size of 16 gives 15 when the
        // depth equals the projection distance and 7.5 at twice that depth.
        const float half = screenHeight * p.size / 256.0f * distance / at.depth;
        const float a = p.angle * 6.2831855f;
        const float ca = half * std::cos(a);
        const float sa = half * std::sin(a);
        const BillBoardCorner corner{
            ColourByte(p.red), ColourByte(p.green), ColourByte(p.blue), 255, 0.0f, 0.0f};
        quad->corners[0] = corner;
        quad->corners[1] = corner;
        quad->corners[2] = corner;
        quad->corners[3] = corner;
        // The corners lie on a circle of radius half around the point. At angle 0 they sit left,
        // below, above and right of it; an eighth of a turn gives an upright square.
        quad->corners[0].x = at.x - ca;
        quad->corners[0].y = at.y - sa;
        quad->corners[1].x = at.x - sa;
        quad->corners[1].y = at.y + ca;
        quad->corners[2].x = at.x + sa;
        quad->corners[2].y = at.y - ca;
        quad->corners[3].x = at.x + ca;
        quad->corners[3].y = at.y + sa;
        quad->depth = at.depth;
        quad->textureId = image->GetTextureId();
        quad->blend = p.sprite->GetAttribute();
        frame->SubmitBillboards(quad);
        ++quad;
    }
    return liveCount_;
}
