/*
 * Keeps the player's score, health, lives and play time, and turns them into sprites, text, sounds
 * and controller vibration. Build checks the stored record, the constructor copies raw values and
 * references out of it, and Link resolves those references and sets the starting state. Game calls
 * such as TakeDamage and AddScore change the counters and start timers. The draw message then
 * brings the frame's seconds to Frame, whose helpers draw and run those timers down in the same
 * pass. Nothing animates or expires while the scene is inactive or the game clock is stopped. A
 * lost life stays out of the displayed count until ResetPanel catches it up.
 */
#include "game/front/panel/ScorePanel.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "core/io/Devices.h"
#include "core/resource/Resolve.h"
#include "core/timer/TimerInterface.h"
#include "devices/sound/SampleDescriptor.h"
#include "foundation/math/Scalar.h"
#include "foundation/util/ObjectArena.h"
#include "game/front/panel/ScorePanelRecord.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/state/GameStateHandlerInterface.h"
#include "graphics/sprite/Sprite.h"
#include "graphics/system2d/Font.h"
#include "graphics/system3d/Truncate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace record = score_panel_record;

namespace {

constexpr int16_t kPanelPriority = 10000;
constexpr uint32_t kDarkColour = 0x303030;
// Multiplying a byte by this copies it into three equal colour channels: 0x80 becomes 0x808080.
constexpr uint32_t kGreyStep = 0x010101;
constexpr size_t kScoreSound = 0;
constexpr size_t kHealthSound = 1;
constexpr size_t kLifeSound = 2;

// Health sprite frames.
constexpr int32_t kOutlineFrame = 0;
constexpr int32_t kFillFrame = 1;
constexpr int32_t kBackgroundFrame = 2;

constexpr float kGaugeX = 177.0f;
constexpr float kGaugeY = 2542.0f;
constexpr float kPipY = 2659.0f;
constexpr float kLivesIconX = 177.0f;
constexpr float kIconsY = 2074.0f;
constexpr float kLivesNumberX = 450.0f;
constexpr float kNumbersY = 2202.0f;
constexpr float kRightIconX = 3573.0f;

constexpr float kPulseSeconds = 1.5f;
constexpr float kBlinkSeconds = 5.0f;
constexpr float kWarningSeconds = 2.0f;
// At the gauge's three sine turns per second this is exactly two turns, so wrapping the warning
// time by it repeats the beat without a jump.
constexpr float kWarningRepeatSeconds = 0.6666667f;
constexpr float kVibrationSeconds = 6.0f;
// The scale of a pip at rest. A scale above it marks a pip that is flashing because it was just
// lost.
constexpr float kFullPip = 0.5f;
// Scale change per second: a lost pip that starts at 1.0 is gone after half a second.
constexpr float kPipSpeed = 2.0f;
constexpr float kMaxPlayTime = 7200.0f;

int32_t LivesForDifficulty(int32_t difficulty) {
    switch (difficulty) {
    case 0:
        return 11;
    case 1:
        return 7;
    case 2:
        return 5;
    // Also taken when there is no game state handler, because Link then passes -1.
    default:
        return 100;
    }
}

uint32_t Grey(float level) {
    // Only the low eight bits survive, so a level of 256 would wrap to 0 rather than stay white.
    return static_cast<uint32_t>(TruncateToInt32(level) & 0xFF) * kGreyStep;
}

} // namespace

CScorePanel* CScorePanel::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView r = construction.record;
    // The constructor reads fields at fixed offsets, so the whole record has to be inside the
    // image before the object is made.
    if (!r.Has(0, record::kSize)) {
        error = "score panel record outside the image";
        return nullptr;
    }
    return construction.arena->New<CScorePanel>(r, construction.key);
}

CScorePanel::CScorePanel(ByteView r, uint32_t key)
    : key_(key), fontReference_(r.U32(record::kFontOffset)),
      healthWarning_(r.F32(record::kHealthWarningOffset)), vibrationTime_(r.F32(record::kVibrationOffset)),
      scorePulse_(r.F32(record::kScorePulseOffset)), clock_(r.F32(record::kAnimationClockOffset)),
      livesIconReference_(r.U32(record::kLivesIconOffset)),
      healthSpriteReference_(r.U32(record::kHealthSpriteOffset)),
      scoreIconReference_(r.U32(record::kScoreIconOffset)),
      clockIconReference_(r.U32(record::kClockIconOffset)), soundReferences_{
                                                                r.U32(record::kScoreSoundOffset),
                                                                r.U32(record::kHealthSoundOffset),
                                                                r.U32(record::kLifeSoundOffset)} {}

void CScorePanel::Link(const ResourceConstruction& construction) {
    IRVScopeProxy* resolver = construction.resolver;
    auto* font = ResolveAs<IFont>(resolver, fontReference_, "score panel font");
    livesIcon_ = ResolveAs<ISprite>(resolver, livesIconReference_, "score panel lives icon");
    healthSprite_ = ResolveAs<ISprite>(resolver, healthSpriteReference_, "score panel health sprite");
    scoreIcon_ = ResolveAs<ISprite>(resolver, scoreIconReference_, "score panel score icon");
    clockIcon_ = ResolveAs<ISprite>(resolver, clockIconReference_, "score panel clock icon");
    text_.Create(font);
    clientInfo_.SetWholeTrack(this, kClientWantsDraw, kPanelPriority, 0);
    if (auto* actors = GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId)) {
        actors->Register(this, &clientInfo_);
    }
    scopes_.Join(ScopeManagerId, IRVScopeManagerId, this, 0);
    if (auto* devices = GetInterfaceAs<IRVDeviceControl>(DeviceControlId, IRVDeviceControlId)) {
        controller_ = devices->GetControllerEngine();
    }
    gameState_ = GetInterfaceAs<IRVGameStateHandler>(GameStateHandlerId, IRVGameStateHandlerId);
    gameClock_ = GetInterfaceAs<IRVTimer>(GameTimerId, IRVTimerId);
    // Needs gameState_ from above, and must come before ResetPanel, which copies lives_ into the
    // displayed count.
    lives_ = LivesForDifficulty(gameState_ ? gameState_->GetDifficulty() : -1);
    for (size_t i = 0; i < sounds_.size(); ++i) {
        // A zero reference leaves that sound unbound; unlike the font and sprites, the sounds are
        // optional in the record.
        if (soundReferences_[i] != 0) {
            sounds_[i].Bind(ResolveAs<CSampleDescriptor>(resolver, soundReferences_[i], "score panel sound"));
        }
    }
    // Set here and not in ResetPanel, so the play time runs on through a restored checkpoint.
    playTime_ = 0.0f;
    ResetPanel();
    slideOffset_ = kStartSlideOffset;
    noLifeLost_ = true;
}

int32_t CScorePanel::MaxHealth() const {
    return gameState_ ? gameState_->GetMaxHealth() : kBaseHealth;
}

int32_t CScorePanel::UsedPips() const {
    // A maximum health above 12 has no further pip slots: the panel shows six.
    return std::clamp(MaxHealth() - kBaseHealth, 0, kPipSlots);
}

void CScorePanel::ResetPanel() {
    health_ = MaxHealth();
    score_ = 0;
    displayedLives_ = lives_;
    // Armed on every reset, but DrawLives clears it unused as long as no life has been lost, so
    // the first start of a level does not blink.
    livesBlink_ = kBlinkSeconds;
    livesPulse_ = 0.0f;
    std::fill_n(pips_.begin(), UsedPips(), kFullPip);
}

int32_t CScorePanel::QueryInterface(uint32_t, void**) {
    return 0;
}

void CScorePanel::AddScore(int32_t amount) {
    score_ += amount;
    scorePulse_ = kPulseSeconds;
    sounds_[kScoreSound].Play();
}

void CScorePanel::AddHealth(int32_t amount) {
    health_ = std::min(health_ + amount, MaxHealth());
    // The warning pulses the gauge, which shows only the first six points, so a gain that ends
    // above six leaves it alone.
    if (health_ <= kBaseHealth) {
        healthWarning_ = kWarningSeconds;
    }
    sounds_[kHealthSound].Play();
}

// Besides adding lives this refills health. The displayed count follows at once, so the panel does
// not report busy afterwards.
void CScorePanel::AddLives(int32_t count) {
    lives_ += count;
    displayedLives_ = lives_;
    livesPulse_ = kPulseSeconds;
    health_ = MaxHealth();
    sounds_[kLifeSound].Play();
}

int32_t CScorePanel::TakeDamage(int32_t amount) {
    // The pips about to be lost flash; only those with a slot.
    const int32_t first = std::max(health_ - amount - kBaseHealth, 0);
    // With health 9 and damage 2, first is 1 and end is 3, so pips 1 and 2 flash. With health 6 or
    // less, end is at most 0 and no pip is touched.
    const int32_t end = std::min(health_ - kBaseHealth, kPipSlots);
    for (int32_t i = first; i < end; ++i) {
        // Lifts a resting pip from 0.5 to 1.0. DrawPips then shrinks it to nothing, since its
        // index is no longer below the extra health.
        pips_[static_cast<size_t>(i)] += kFullPip;
    }
    health_ = std::max(health_ - amount, 0);
    if (health_ < kBaseHealth) {
        healthWarning_ = kWarningSeconds;
    }
    if (health_ <= 2) {
        vibrationTime_ = kVibrationSeconds;
    }
    return health_ <= 0 ? 1 : 0;
}

// Leaves displayedLives_ alone on purpose of the busy query: the two counts differ until
// ResetPanel or AddLives makes them equal. Returns 1 when no life is left.
int32_t CScorePanel::LoseLives(int32_t count) {
    noLifeLost_ = false;
    lives_ = std::max(lives_ - count, 0);
    return lives_ <= 0 ? 1 : 0;
}

uintptr_t CScorePanel::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) {
    switch (message) {
    case SceneActiveMessage:
        running_ = true;
        // Cleared on entering and on leaving the scene, so a vibration cut short in one does not
        // resume in the next.
        vibrationTime_ = 0.0f;
        return 0;
    case SceneReleasedMessage:
        running_ = false;
        vibrationTime_ = 0.0f;
        return 0;
    // The score is the only value saved. p1 is the address of a buffer with room for it, and the
    // return value is the number of bytes written.
    case SaveStateMessage:
        std::memcpy(reinterpret_cast<void*>(p1), &score_, sizeof score_);
        return sizeof score_;
    case RestoreStateMessage:
        // Without a saved record the panel stays as it is.
        if (p1 != 0) {
            // Health comes back full and the lives keep their present count. The score must be
            // copied after this call, which sets it to 0.
            ResetPanel();
            health_ = MaxHealth();
            std::memcpy(&score_, reinterpret_cast<const void*>(p1), sizeof score_);
        }
        return 0;
    case ActorQueryIdMessage:
        *reinterpret_cast<uint32_t*>(p1) = key_;
        return 1;
    // Answers 1 from the loss of a life until the displayed count has caught up.
    case QueryPanelBusyMessage:
        return displayedLives_ != lives_ ? 1 : 0;
    case ActorDrawMessage:
        Frame(*reinterpret_cast<const float*>(p1));
        return 0;
    default:
        return 0;
    }
}

void CScorePanel::Frame(float seconds) {
    // This gate holds back the timers as well as the drawing, so a pause freezes the pulses, the
    // blink, the vibration time and the play time.
    if (!running_ || !gameClock_ || !gameClock_->IsRunning()) {
        return;
    }
    clock_ = AdvancePanelClock(clock_, seconds);
    slideOffset_ = SlidePanel(slideOffset_, seconds);
    const float o = slideOffset_;
    DrawPanelSprite(healthSprite_, kGaugeX, kGaugeY + o, kBackgroundFrame);
    DrawPanelSprite(healthSprite_, kGaugeX, kGaugeY + o, kOutlineFrame, kDarkColour);
    DrawGauge(seconds);
    DrawPips(seconds);
    // Runs after DrawGauge has used this frame's value. At health 3 or less the time wraps and the
    // gauge keeps beating; above that it runs out and stops at 0.
    if (healthWarning_ > 0.0f || health_ <= 3) {
        healthWarning_ -= seconds;
        if (healthWarning_ < 0.0f) {
            healthWarning_ = health_ <= 3 ? healthWarning_ + kWarningRepeatSeconds : 0.0f;
        }
    }
    DrawPanelSprite(livesIcon_, kLivesIconX - o, kIconsY + o, 0);
    DrawLives(seconds);
    DrawPanelSprite(clockIcon_, kRightIconX, kGaugeY + o, 0);
    DrawPanelTime(text_, playTime_, o);
    DrawPanelSprite(scoreIcon_, kRightIconX + o, kIconsY + o, 0);
    DrawPanelScore(text_, score_, scorePulse_, clock_, seconds, o);
    playTime_ = std::min(playTime_ + seconds, kMaxPlayTime);
}

void CScorePanel::DrawGauge(float seconds) {
    const int32_t h = health_;
    if (h == 0) {
        return;
    }
    const float w = healthWarning_;
    const float s = std::sin(w * 3.0f * kTurnsToRadians);
    // The size of the beat: 0.12 at health 1 and 0.10 at health 2, both constant. From 3 up it
    // follows the warning time, so it starts at 0.2 for a 2 second warning and fades out.
    const float a = h <= 2 ? static_cast<float>(3 - h) * 0.02f + 0.08f : w * 0.1f;
    // Without a beat, health 6 gives 0.8 + 0.2 = 1.0, the full size, and health 3 gives 0.4 + 0.2
    // = 0.6.
    const float fill = static_cast<float>(std::min(h, kBaseHealth)) * 0.13333334f + a * s + 0.2f;
    // On the last point the fill also flickers between grey 55 and 255, which stays inside the
    // byte that Grey keeps.
    const uint32_t colour = h == 1 ? Grey(s * 100.0f + 155.0f) : kPanelColour;
    // Moves the corner inward as the fill shrinks so that its centre stays put: 1 at full size, 7
    // at 0.6.
    const float inset = 16.0f - 15.0f * fill;
    DrawPanelSprite(healthSprite_, kGaugeX + inset * kSpriteUnitsAcross,
                    kGaugeY + slideOffset_ + inset * kSpriteUnitsDown, kFillFrame, colour, fill);
    // Reached only with health left, because the early return above skips it at 0. The time runs
    // down even without a controller.
    if (vibrationTime_ > 0.0f) {
        vibrationTime_ -= seconds;
        if (controller_) {
            controller_->SetVibration(255, 255, 0);
        }
    }
}

void CScorePanel::DrawPips(float seconds) {
    const int32_t used = UsedPips();
    for (int32_t i = 0; i < used; ++i) {
        float& p = pips_[static_cast<size_t>(i)];
        if (i < health_ - kBaseHealth) {
            // A regained pip grows back to its resting size over several frames instead of
            // appearing at once.
            if (p < kFullPip) {
                p = std::min(p + kPipSpeed * seconds, kFullPip);
            }
        } else if (p > 0.0f) {
            p = std::max(p - kPipSpeed * seconds, 0.0f);
        }
        const float column = static_cast<float>(17 * i);
        DrawPanelSprite(healthSprite_, (column + 34.0f) * kSpriteUnitsAcross + kGaugeX, kPipY + slideOffset_,
                        kOutlineFrame, kDarkColour, 0.5f);
        if (p > 0.0f) {
            // A flashing pip fades from white, 255 at scale 1.0, toward grey 191 before it takes
            // the normal panel colour at 0.5.
            const uint32_t colour = p <= kFullPip ? kPanelColour : Grey(p * 127.0f + 128.0f);
            // The offsets shrink by 15 per unit of scale, which keeps the pip centred on its
            // outline. At 0.5 the horizontal one is 34, the same as the outline's.
            DrawPanelSprite(healthSprite_, (column + 41.5f - 15.0f * p) * kSpriteUnitsAcross + kGaugeX,
                            (17.5f - 15.0f * p) * kSpriteUnitsDown + kGaugeY + slideOffset_, kFillFrame,
                            colour, p);
        }
    }
}

void CScorePanel::DrawLives(float seconds) {
    char number[16];
    // Shows the lives in reserve, leaving out the one being played: 5 lives read as 4.
    std::snprintf(number, sizeof number, "%i", displayedLives_ - 1);
    text_.SetText(number);
    const PanelPulse pulse = ApplyPulse(text_, livesPulse_, clock_, seconds);
    bool shown = true;
    if (livesBlink_ > 0.0f && !noLifeLost_) {
        livesBlink_ -= seconds;
        // Twelve steps a second, shown on the odd ones: 4.95 seconds left gives 59 and is shown,
        // 4.85 gives 58 and is hidden.
        shown = TruncateToInt32(livesBlink_ * 12.0f) % 2 != 0;
    } else {
        livesBlink_ = 0.0f;
    }
    if (shown) {
        text_.Draw(kLivesNumberX - 1.5f * slideOffset_ + pulse.jitterX,
                   kNumbersY + slideOffset_ + pulse.jitterY);
    }
}
