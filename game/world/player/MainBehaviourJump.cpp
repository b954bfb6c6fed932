/*
 * Turns a fall into a jump by giving it a take-off speed and a timed window for a second jump.
 * Link derives the speed, flight time and window from the stored height and the fall's gravity, so
 * it must run before Enter. While the jump is active, the cross behaviour is held in savedCross_,
 * out of reach of the ordinary button handling.
 */
#include "game/world/player/MainBehaviourJump.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/message/GameIds.h"
#include "game/world/player/MainActor.h"
#include "game/world/player/MainBehaviourRecord.h"
#include "game/world/player/PlayerUnits.h"
#include "game/world/state/GameStateHandlerInterface.h"

#include <cmath>

namespace record = jump_behaviour_record;

namespace {

// The whole ticks of a share of the flight; a share that is negative or not finite is 0 ticks.
uint32_t WindowTicks(int32_t percent, float flightTicks) {
    const float ticks = std::trunc(static_cast<float>(percent) * flightTicks * 0.01f);
    // A value of 2^32 or more also gives 0, since converting it to uint32_t would be undefined.
    return std::isfinite(ticks) && ticks > 0.0f && ticks < 4294967296.0f ? static_cast<uint32_t>(ticks) : 0;
}

} // namespace

CMainBehaviourJump* CMainBehaviourJump::Build(const ResourceConstruction& construction, std::string& error) {
    if (!Fits(construction.record, record::kSize, error)) {
        return nullptr;
    }
    return construction.arena->New<CMainBehaviourJump>(construction.record);
}

CMainBehaviourJump::CMainBehaviourJump(ByteView r)
    : CMainBehaviourFall(r), heights_{r.F32(record::kHeightsOffset), r.F32(record::kHeightsOffset + 4),
                                      r.F32(record::kHeightsOffset + 8)},
      windowStartPercent_(r.I32(record::kWindowStartOffset)),
      windowEndPercent_(r.I32(record::kWindowEndOffset)), standingClip_(r.I16(record::kStandingClipOffset)),
      movingClip_(r.I16(record::kMovingClipOffset)) {}

void CMainBehaviourJump::Link(const ResourceConstruction& construction) {
    CMainBehaviourFall::Link(construction);
    auto* state = GetInterfaceAs<IRVGameStateHandler>(GameStateHandlerId, IRVGameStateHandlerId);
    int32_t language = state ? state->GetLanguage() : 0;
    // Without a state handler, or with a language that has no height of its own, the first height
    // is used.
    if (language < 0 || static_cast<size_t>(language) >= heights_.size()) {
        language = 0;
    }
    const float height = heights_[static_cast<size_t>(language)];
    // Without gravity (or with a height that gravity cannot reach) the jump has no flight.
    const float squared = 2.0f * height * gravity_;
    // This is v = sqrt(2gh), and the flight lasts 2v / g. Height 200 with gravity 1 gives 20 units
    // per tick and 40 ticks; a window of 25 to 75 percent then runs from 10 to 30.
    takeOffSpeed_ = squared > 0.0f ? std::sqrt(squared) : 0.0f;
    const float flightTicks = gravity_ != 0.0f ? 2.0f * takeOffSpeed_ / gravity_ : 0.0f;
    flightSeconds_ = flightTicks * kPerTick;
    windowStart_ = WindowTicks(windowStartPercent_, flightTicks);
    windowEnd_ = WindowTicks(windowEndPercent_, flightTicks);
}

void CMainBehaviourJump::Enter(CMainActor* player) {
    CMainBehaviourFall::Enter(player);
    const int16_t clip = StickMagnitude() >= kMovingJump ? movingClip_ : standingClip_;
    player->PlayAnimation(clip, 1, flightSeconds_, nullptr);
    player->GetVelocity().z = takeOffSpeed_;
    // Fall's Update zeroes the vertical velocity of a standing player, so the lift has to clear
    // the ground or the take-off speed is lost.
    player->GetPosition().z += kTakeOffLift;
    savedCross_ = cross_;
    cross_ = nullptr;
    ticksSinceTakeOff_ = 0;
    secondJump_ = false;
}

void CMainBehaviourJump::Update(float seconds, int32_t ticks) {
    CMainBehaviourFall::Update(seconds, ticks);
    ticksSinceTakeOff_ += static_cast<uint32_t>(ticks);
    // Both ends are excluded: a window of 10 to 30 accepts ticks 11 to 29.
    if (windowStart_ < ticksSinceTakeOff_ && ticksSinceTakeOff_ < windowEnd_ && savedCross_ &&
        pad_->JustPressed4000()) {
        secondJump_ = true;
    }
    if (secondJump_) {
        secondJump_ = false;
        SwitchTo(savedCross_);
    }
}

void CMainBehaviourJump::Leave() {
    // Without this the next Enter would save a null cross behaviour and the second jump would be
    // gone.
    cross_ = savedCross_;
    CMainBehaviourFall::Leave();
}
