/*
 * Follows four racers' progress, decides when the race is over and whether the player won, and
 * draws the standings. SetRacerProgress takes in each racer's laps and sets the flags raceOver_,
 * opponentFinished_ and playerWon_. Frame, driven by the draw message, reads those flags: while
 * the race runs it sorts the places and advances the time, and afterwards it freezes both and
 * counts down to SendResult. The array order_ maps a place to a racer, while racers_ and the
 * portraits are indexed by racer, so drawing has to go through order_. Link must have fetched the
 * game clock before anything is drawn.
 */
#include "game/front/panel/ScorePanelRace.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "core/timer/TimerInterface.h"
#include "devices/sound/SampleDescriptor.h"
#include "foundation/util/ObjectArena.h"
#include "foundation/util/Trace.h"
#include "game/front/panel/ScorePanelRaceRecord.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "graphics/sprite/Sprite.h"
#include "graphics/system2d/Font.h"
#include "graphics/system3d/Truncate.h"

#include <algorithm>
#include <cstdio>

namespace record = score_panel_race_record;

namespace {

constexpr int16_t kPanelPriority = 10000;
constexpr size_t kFinalLapSound = 0;
constexpr size_t kWinningSound = 1;
constexpr size_t kScoreSound = 2;

constexpr float kLapX = 177.0f;
constexpr float kLapY = 83.0f;
constexpr float kLapTextX = 458.0f;
constexpr float kRowX = 177.0f;
constexpr float kMarkerX = 434.0f;
constexpr float kMarkerDrop = 35.0f;
// Place k rests at 1136 + 468 * k, so the leader is at 1136 and the last place at 2540.
constexpr float kFirstRow = 1136.0f;
constexpr float kRowStep = 468.0f;
// Units per second. A change of one place, 468 units, takes a little under a second.
constexpr float kRowSpeed = 500.0f;
// The rows at construction, racer 0 lowest.
constexpr float kStartRows[CScorePanelRace::kRacers] = {3478.0f, 3010.0f, 2542.0f, 2074.0f};
constexpr float kRightIconX = 3573.0f;
constexpr float kClockIconY = 2542.0f;
constexpr float kScoreIconY = 2074.0f;
constexpr float kPulseSeconds = 1.5f;
constexpr float kStartSlideOffset = 489.0f;
constexpr float kMaxRaceTime = 7200.0f;
// The race panel's result to the target, and the scenes it skips when the player came last.
constexpr uintptr_t kResultWon = 0;
constexpr uintptr_t kResultNotWon = 1;
constexpr uint32_t kScenesOnWhenLast = 2;
// Opponents finishing without the player end the race at the third.
constexpr int32_t kFinishersToEnd = 3;

// Moves a row toward its target by step, without passing it.
float Approach(float row, float target, float step) {
    // Works in both directions: with a step of 8, a row at 1136 bound for 1604 goes to 1144, and
    // one at 1600 stops at 1604 instead of overshooting.
    return row < target ? std::min(row + step, target) : std::max(row - step, target);
}

} // namespace

CScorePanelRace* CScorePanelRace::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView r = construction.record;
    // The constructor reads every field without a check of its own, so a record that does not fit
    // must be turned away here.
    if (!r.Has(0, record::kSize)) {
        error = "race panel record outside the image";
        return nullptr;
    }
    return construction.arena->New<CScorePanelRace>(r);
}

CScorePanelRace::CScorePanelRace(ByteView r)
    : fontReference_(r.U32(record::kFontOffset)), scorePulse_(r.F32(record::kScorePulseOffset)),
      clock_(r.F32(record::kAnimationClockOffset)), scoreIconReference_(r.U32(record::kScoreIconOffset)),
      clockIconReference_(r.U32(record::kClockIconOffset)),
      finishMarkerReference_(r.U32(record::kFinishMarkerOffset)),
      lapIconReference_(r.U32(record::kLapIconOffset)),
      resultTargetReference_(r.U32(record::kResultTargetOffset)),
      sceneControllerReference_(r.U32(record::kSceneControllerOffset)),
      soundReferences_{r.U32(record::kFinalLapSoundOffset), r.U32(record::kWinningSoundOffset),
                       r.U32(record::kScoreSoundOffset)} {
    for (size_t i = 0; i < racers_.size(); ++i) {
        portraitReferences_[i] = r.U32(record::kPortraitOffsets[i]);
        // Starting progress comes from the record, one entry every kRacerSize bytes. Only the
        // first field of an entry is read; target and row are set in Link.
        racers_[i].progress = r.F32(record::kRacerOffset + record::kRacerSize * i);
    }
}

void CScorePanelRace::Link(const ResourceConstruction& construction) {
    IRVScopeProxy* resolver = construction.resolver;
    auto* font = ResolveAs<IFont>(resolver, fontReference_, "race panel font");
    scoreIcon_ = ResolveAs<ISprite>(resolver, scoreIconReference_, "race panel score icon");
    clockIcon_ = ResolveAs<ISprite>(resolver, clockIconReference_, "race panel clock icon");
    for (size_t i = 0; i < portraits_.size(); ++i) {
        portraits_[i] = ResolveAs<ISprite>(resolver, portraitReferences_[i], "race panel portrait");
    }
    finishMarker_ = ResolveAs<ISprite>(resolver, finishMarkerReference_, "race panel finish marker");
    lapIcon_ = ResolveAs<ISprite>(resolver, lapIconReference_, "race panel lap icon");
    resultTarget_ = ResolveAs<IRVClient>(resolver, resultTargetReference_, "race panel result target");
    sceneController_ =
        ResolveAs<IRVClient>(resolver, sceneControllerReference_, "race panel scene controller");
    text_.Create(font);
    clientInfo_.SetWholeTrack(this, kClientWantsDraw, kPanelPriority, 0);
    if (auto* actors = GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId)) {
        actors->Register(this, &clientInfo_);
    }
    scopes_.Join(ScopeManagerId, IRVScopeManagerId, this, 0);
    gameClock_ = GetInterfaceAs<IRVTimer>(GameTimerId, IRVTimerId);
    sounds_[kFinalLapSound].Bind(ResolveAs<CSampleDescriptor>(resolver, soundReferences_[kFinalLapSound],
                                                              "race panel final-lap sound"));
    sounds_[kWinningSound].Bind(
        ResolveAs<CSampleDescriptor>(resolver, soundReferences_[kWinningSound], "race panel winning sound"));
    // Only the score sound may be missing from the record; the final-lap and winning sounds are
    // resolved whatever their reference.
    if (soundReferences_[kScoreSound] != 0) {
        sounds_[kScoreSound].Bind(
            ResolveAs<CSampleDescriptor>(resolver, soundReferences_[kScoreSound], "race panel score sound"));
    }
    slideOffset_ = kStartSlideOffset;
    for (size_t i = 0; i < racers_.size(); ++i) {
        // Target and row start equal, so nothing moves until DrawRows assigns the real places.
        // With the order below unchanged, every portrait then slides up 938 units in just under
        // two seconds.
        racers_[i].target = kStartRows[i];
        racers_[i].row = kStartRows[i];
    }
    // Matches kStartRows, where racer 3 is highest and the player lowest. SortOrder keeps ties as
    // they are, so this order holds while all progress is equal.
    order_ = {3, 2, 1, 0};
    ResetRace();
}

// Resets the time, the score and the outcome only. The racers' progress, their places and their
// rows stay as they are.
void CScorePanelRace::ResetRace() {
    raceTime_ = kStartRaceTime;
    score_ = 0;
    raceOver_ = false;
    opponentFinished_ = false;
    playerWon_ = false;
    resultDelay_ = kResultDelay;
}

int32_t CScorePanelRace::QueryInterface(uint32_t, void**) {
    return 0;
}

void CScorePanelRace::AddScore(int32_t amount) {
    score_ += amount;
    scorePulse_ = kPulseSeconds;
    sounds_[kScoreSound].Play();
}

bool CScorePanelRace::HasFinished(int32_t racer) const {
    // Progress counts laps done, with the fraction being the way through the current one: 2.99 is
    // still racing, 3.0 has finished.
    return TruncateToInt32(racers_[static_cast<size_t>(racer)].progress) >= kLaps;
}

int32_t CScorePanelRace::GetPlayerLap() const {
    // Progress 0.4 gives lap 1 and 1.2 gives lap 2. The clamp keeps a finished player at 3 instead
    // of 4, and negative progress at 1.
    return std::clamp(TruncateToInt32(racers_[0].progress) + 1, 1, kLaps);
}

void CScorePanelRace::SetRacerProgress(int32_t racer, float progress) {
    if (racer < 0 || racer >= kRacers) {
        TraceFormat("CScorePanelRace: racer %d refused\n", racer);
        return;
    }
    Racer& entry = racers_[static_cast<size_t>(racer)];
    // Taken before the new value is stored, since the final-lap test needs both sides of the step.
    const int32_t before = TruncateToInt32(entry.progress);
    entry.progress = progress;
    const int32_t now = TruncateToInt32(progress);
    // Laps done on entering the last lap.
    constexpr int32_t kFinalLap = kLaps - 1;
    // True only for the update that crosses 2 laps, such as 1.98 to 2.01, so the sound does not
    // repeat on later updates in that lap.
    if (racer == 0 && now >= kFinalLap && before < kFinalLap) {
        sounds_[kFinalLapSound].Play();
    }
    if (now < kLaps) {
        return;
    }
    // Once the race is over, further updates from a finished player no longer reach this branch,
    // so the winning sound plays once.
    if (racer == 0 && !raceOver_) {
        raceOver_ = true;
        // The player finishing ends the race in either case, but it is a win only if no opponent
        // was home first.
        if (!opponentFinished_) {
            playerWon_ = true;
            sounds_[kWinningSound].Play();
        }
    } else if (!playerWon_) {
        // After a player's win, later finishers change nothing, which keeps opponentFinished_
        // false for SendResult.
        opponentFinished_ = true;
        int32_t finished = 0;
        for (int32_t i = 0; i < kRacers; ++i) {
            finished += HasFinished(i) ? 1 : 0;
        }
        // The count relies on the new progress having been stored above, so it includes the racer
        // just reported.
        if (finished >= kFinishersToEnd) {
            raceOver_ = true;
        }
    }
}

uintptr_t CScorePanelRace::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) {
    switch (message) {
    case SceneActiveMessage:
        running_ = true;
        break;
    case SceneReleasedMessage:
        running_ = false;
        break;
    case ActorDrawMessage:
        Frame(*reinterpret_cast<const float*>(p1));
        break;
    default:
        break;
    }
    return 0;
}

void CScorePanelRace::SendResult() {
    // Last place alone is not enough: a player who won has opponentFinished_ false and always goes
    // to the result target, whatever the sorted order says.
    if (opponentFinished_ && order_[kRacers - 1] == 0) {
        if (sceneController_) {
            // The controller is asked for its current scene first, because the jump is given as an
            // absolute index: from scene 5 it goes to 7.
            const auto index =
                static_cast<uint32_t>(sceneController_->Receive(this, GetSceneIndexMessage, 0, 0));
            sceneController_->Receive(this, GotoSceneMessage, index + kScenesOnWhenLast, 0);
        }
    } else if (resultTarget_) {
        // Reached by a winner and by a player who finished second or third; the first argument
        // tells them apart, 0 for won and 1 for not.
        resultTarget_->Receive(this, TriggerMessage, playerWon_ ? kResultWon : kResultNotWon, 0);
    }
}

void CScorePanelRace::Frame(float seconds) {
    if (!running_ || !gameClock_ || !gameClock_->IsRunning()) {
        return;
    }
    if (raceOver_) {
        // Counts only in frames that pass the gate above, so stopping the game clock also holds
        // the result back.
        resultDelay_ -= seconds;
        if (resultDelay_ <= 0.0f) {
            SendResult();
        }
    }
    clock_ = AdvancePanelClock(clock_, seconds);
    slideOffset_ = SlidePanel(slideOffset_, seconds);
    const float o = slideOffset_;
    // The lap icon and its text ignore the slide offset and stand still while the clock and score
    // slide.
    DrawPanelSprite(lapIcon_, kLapX, kLapY, 0);
    char lap[16];
    std::snprintf(lap, sizeof lap, "%i/%i", GetPlayerLap(), kLaps);
    text_.SetText(lap);
    text_.Draw(kLapTextX, kLapY);
    // Places freeze with the end of the race, so opponents still driving cannot change the last
    // place that SendResult tests. DrawRows goes on, letting rows finish their slide.
    if (!raceOver_) {
        SortOrder();
    }
    DrawRows(seconds);
    DrawPanelSprite(clockIcon_, kRightIconX, kClockIconY + o, 0);
    DrawPanelTime(text_, raceTime_, o);
    DrawPanelSprite(scoreIcon_, kRightIconX + o, kScoreIconY + o, 0);
    DrawPanelScore(text_, score_, scorePulse_, clock_, seconds, o);
    // Stops with the race, so the panel keeps showing the final time. It starts at -5 and reaches
    // 0 after five seconds of running clock.
    if (!raceOver_) {
        raceTime_ = std::min(raceTime_ + seconds, kMaxRaceTime);
    }
}

void CScorePanelRace::SortOrder() {
    // Passes over neighbouring places until none swaps; equal progress keeps the order. Each pass that swaps
    // moves one racer closer to its place, so four racers settle within four passes.
    for (int32_t pass = 0; pass <= kRacers; ++pass) {
        bool swapped = false;
        for (size_t k = 0; k + 1 < order_.size(); ++k) {
            const float first = racers_[static_cast<size_t>(order_[k])].progress;
            const float second = racers_[static_cast<size_t>(order_[k + 1])].progress;
            // A strict comparison, so equal racers never swap back and forth. If the player leads
            // from order 3, 2, 1, 0 with the rest level, the passes give 3, 2, 0, 1, then 3, 0, 2,
            // 1, then 0, 3, 2, 1, and the fourth finds nothing to swap.
            if (first < second) {
                std::swap(order_[k], order_[k + 1]);
                swapped = true;
            }
        }
        if (!swapped) {
            return;
        }
    }
}

void CScorePanelRace::DrawRows(float seconds) {
    for (size_t k = 0; k < order_.size(); ++k) {
        const int32_t j = order_[k];
        Racer& racer = racers_[static_cast<size_t>(j)];
        // The target follows the place k, but the row belongs to racer j, so when two racers trade
        // places their portraits glide past each other instead of jumping.
        racer.target = kFirstRow + kRowStep * static_cast<float>(k);
        racer.row = Approach(racer.row, racer.target, kRowSpeed * seconds);
        DrawPanelSprite(portraits_[static_cast<size_t>(j)], kRowX, racer.row, 0);
        if (HasFinished(j)) {
            // Placed relative to the moving row, so the marker travels with its portrait.
            DrawPanelSprite(finishMarker_, kMarkerX, racer.row + kMarkerDrop, 0);
        }
    }
}
