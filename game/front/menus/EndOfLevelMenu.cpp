/*
 * Runs the results screen shown after a level as a state machine driven by drawing. Build checks
 * and copies the record, Link resolves its references, and a trigger or focus message starts the
 * intro. Each Draw then advances the shared clock, draws the lines of the current state and moves
 * on when its count, time or animation is finished: Intro, Title, Count, Time, Waiting, or Intro
 * straight to ShortWaiting for one level. The accept key works in the two waiting states and leads
 * to Commit, which stores progress and requests the next scene.
 */
#include "game/front/menus/EndOfLevelMenu.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/component/Interfaces.h"
#include "core/resource/Resolve.h"
#include "core/timer/TimerInterface.h"
#include "devices/sound/SampleDescriptor.h"
#include "foundation/util/ObjectArena.h"
#include "game/front/menus/EndOfLevelMenuRecord.h"
#include "game/front/menus/FrontMenuInput.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/message/ScorePanelInterface.h"
#include "game/world/state/GameStateHandlerInterface.h"
#include "game/world/state/SaveRecords.h"
#include "game/world/state/SceneControl.h"
#include "graphics/PhaseRampRecord.h"
#include "graphics/camera/Camera.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/sprite/Sprite.h"
#include "graphics/system2d/2DSystem.h"
#include "graphics/system2d/Font.h"
#include "graphics/system2d/VisualString.h"
#include "graphics/system3d/3DSystem.h"
#include "menu/strings/StringTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr size_t kTitleText = 0, kSubtitleText = 1, kCountText = 2, kTimeText = 3, kPromptText = 4;
// Sprite slots 0 to 2 hold the medals for places 1 to 3, which DrawTimeLine indexes with place_ -
// 1.
constexpr size_t kCountIcon = 4, kTimeIcon = 3, kNinetySprite = 5, kBarSprite = 6;
// Pop-in animations: count icon, subtitle, 90 % mark (looping), time icon, medal.
constexpr size_t kCountPopIn = 0, kSubtitlePopIn = 1, kNinetyPopIn = 2, kTimePopIn = 3, kMedalPopIn = 4;
constexpr int32_t kNinetyLoopBack = 4;
// Sounds: count line starts, count numbers appear, count step, 90 % reached, time line (or short sequence)
// starts, time step, better place.
constexpr size_t kCountStartSound = 0, kCountNumbersSound = 1, kCountStepSound = 2, kNinetySound = 3,
                 kTimeLineSound = 4, kTimeStepSound = 5, kPlaceSound = 6;

// The level number that takes the short sequence, without count and time lines.
constexpr int32_t kShortSequenceLevel = 6;
constexpr int32_t kCollectedPercent = 90;
// The time count starts here and runs down, and the time handed to the best-time table is capped
// to it.
constexpr float kHour = 3600.0f;
constexpr float kClockWrap = 10000.0f;
// Shake amplitude at the start. It falls by the frame time, so a shake lasts about 1.5 seconds.
constexpr float kShakeStart = 1.5f;
constexpr uint32_t kSpriteColour = 0x808080;
constexpr int32_t kPromptString = 1;
constexpr int32_t kShortFirstString = 28;
constexpr int32_t kShortSecondString = 26;

// Scenes with a fixed successor.
constexpr uintptr_t kRaceScene = 5;
// Losing the race in scene 5 leads here instead of to the level select.
constexpr uintptr_t kRaceLostScene = 7;
constexpr uintptr_t kLevelSelectScene = 3;
// Bits of levels 0, 2 and 4, which together complete the set.
constexpr uint32_t kLevelSetBits = 0x01 | 0x04 | 0x10;

// A reference of 0 means the record leaves the part out. The result is then null, so users of the
// pointer have to test it.
template <typename T>
T* ResolveIfSet(IRVScopeProxy* resolver, uint32_t reference, const char* what) {
    return reference != 0 ? ResolveAs<T>(resolver, reference, what) : nullptr;
}

// A sine of the clock in seconds with the frequency in cycles per second. Callers use 4.0 for x
// and 4.3 for y, so the two drift apart and the motion does not follow one fixed line.
float Wave(float clock, float frequency) {
    return std::sin(clock * frequency * 2.0f * std::numbers::pi_v<float>);
}

// A blink phase advanced by a step: rises to 125, then the brightness falls back until the phase passes 250.
int32_t Blink(int32_t& phase, uint32_t step) {
    phase += static_cast<int32_t>(step);
    if (phase < 125) {
        return phase;
    }
    // Brightness peaks at 125 and is back at 0 when the phase is 250, so the restart causes no
    // visible jump. With a step of 12, phase 120 becomes 132 and returns 118; phase 245 becomes
    // 257 and restarts at 0.
    if (phase > 250) {
        phase = 0;
        return 0;
    }
    return 250 - phase;
}

} // namespace

// Returns null with error set when the record cannot be used. References stay as raw numbers in
// the fields until Link, so nothing else needs to exist yet.
CEndOfLevelMenu* CEndOfLevelMenu::Build(const ResourceConstruction& construction, std::string& error) {
    namespace record = end_of_level_menu_record;
    const ByteView r = construction.record;
    // This check covers the fixed part of the record and has to precede the reads below.
    if (!r.Has(0, record::kSize)) {
        error = "end-of-level menu record outside the image";
        return nullptr;
    }
    EndOfLevelMenuFields fields;
    fields.panel = r.U32(record::kPanelOffset);
    fields.titleString = r.I32(record::kTitleStringOffset);
    fields.subtitleString = r.I32(record::kSubtitleStringOffset);
    fields.font = r.U32(record::kFontOffset);
    fields.stringTable = r.U32(record::kStringTableOffset);
    fields.total = r.I32(record::kTotalOffset);
    fields.sceneController = r.U32(record::kSceneControllerOffset);
    for (size_t sprite = 0; sprite < record::kSpriteCount; ++sprite) {
        fields.sprites[sprite] = r.U32(record::kSpritesOffset + 4 * sprite);
    }
    fields.eventClient = r.U32(record::kEventClientOffset);
    fields.subtitleBlink = r.I32(record::kSubtitleBlinkOffset);
    fields.clock = r.F32(record::kClockOffset);
    for (size_t sound = 0; sound < record::kSoundCount; ++sound) {
        fields.sounds[sound] = r.U32(record::kSoundOffsets[sound]);
    }
    CCharacter characters[2];
    const size_t offsets[2] = {record::kTransitionOffset, record::kBackgroundOffset};
    for (size_t i = 0; i < 2; ++i) {
        const uint32_t offset = r.U32(offsets[i]);
        // Offsets count from the start of the record. A character has to begin after the fixed
        // part and before the end, so an offset of 0 is refused rather than taken as absent.
        if (offset < record::kSize || offset >= r.size()) {
            error = "end-of-level menu character outside the image";
            return nullptr;
        }
        if (!characters[i].Bind(r.From(offset), *construction.arena, error)) {
            return nullptr;
        }
    }
    const CPhaseRamp ramp(r.Sub(record::kRampOffset, kPhaseRampRecordSize));
    return construction.arena->New<CEndOfLevelMenu>(fields, characters[0], characters[1], ramp);
}

CEndOfLevelMenu::CEndOfLevelMenu(const EndOfLevelMenuFields& fields, const CCharacter& transition,
                                 const CCharacter& background, const CPhaseRamp& ramp)
    : fields_(fields), transition_(transition), background_(background), ramp_(ramp),
      subtitleBlink_(fields.subtitleBlink), clock_(fields.clock) {
    popIns_[kNinetyPopIn].SetLoop(kNinetyLoopBack);
}

CEndOfLevelMenu::~CEndOfLevelMenu() {
    // Looked up again: at shutdown the 2-D system and the menu manager may be gone before the scopes.
    if (GetInterfaceAs<IRV2DSystem>(GraphicEngineComponentId, System2DInterfaceId) == system2d_ &&
        system2d_) {
        for (IVisualString* text : texts_) {
            if (text) {
                system2d_->DestroyVisualString(text);
            }
        }
    }
    // If the manager is gone or replaced, the stored pointer is dropped so that SetState(Closed)
    // below does not call through it.
    if (GetInterfaceAs<IRVMenuManager>(MenuManagerId, IRVMenuManagerId) != menus_) {
        menus_ = nullptr;
    }
    // An open menu has given the manager pointers to itself and to transition_. Closing takes both
    // back before their memory goes away.
    if (state_ != Closed) {
        SetState(Closed);
    }
}

// Turns the stored references into pointers and creates the text objects. It has to run before the
// menu is opened; parts that are absent stay null and their lines are skipped when drawing.
void CEndOfLevelMenu::Link(const ResourceConstruction& construction) {
    IRVScopeProxy* resolver = construction.resolver;
    panel_ = ResolveIfSet<IRVScorePanel>(resolver, fields_.panel, "CEndOfLevelMenu panel");
    strings_ =
        ResolveIfSet<CLocalizedStringTable>(resolver, fields_.stringTable, "CEndOfLevelMenu string table");
    auto* font = ResolveIfSet<IFont>(resolver, fields_.font, "CEndOfLevelMenu font");
    const FrontMenuLinks links =
        ResolveFrontMenuLinks(resolver, fields_.sceneController, 0, "CEndOfLevelMenu");
    sceneMessages_ = links.sceneMessages;
    scenes_ = links.scenes;
    transition_.Link(resolver);
    for (size_t sprite = 0; sprite < sprites_.size(); ++sprite) {
        sprites_[sprite] = ResolveIfSet<ISprite>(resolver, fields_.sprites[sprite], "CEndOfLevelMenu sprite");
    }
    system2d_ = GetInterfaceAs<IRV2DSystem>(GraphicEngineComponentId, System2DInterfaceId);
    // The 2-D system creates these strings and the destructor hands them back to it. Without a
    // font or system the texts stay null.
    if (system2d_ && font) {
        for (IVisualString*& text : texts_) {
            text = system2d_->CreateVisualString(font);
        }
    }
    // The prompt text is left out because DrawFooter and DrawShortSequence set its scale each time
    // they use it.
    for (size_t text = kTitleText; text <= kTimeText; ++text) {
        if (texts_[text]) {
            texts_[text]->SetScale(1.0f);
        }
    }
    if (texts_[kTitleText] && strings_) {
        texts_[kTitleText]->SetText(strings_->GetString(fields_.titleString));
        // The title never changes after this, so its width is measured once and DrawTitleLine
        // centres with the stored value.
        texts_[kTitleText]->GetExtent(&titleHeight_, &titleWidth_);
    }
    if (texts_[kSubtitleText] && strings_) {
        texts_[kSubtitleText]->SetText(strings_->GetString(fields_.subtitleString));
    }
    gameState_ = GetInterfaceAs<IRVGameStateHandler>(GameStateHandlerId, IRVGameStateHandlerId);
    eventClient_ = ResolveIfSet<IRVClient>(resolver, fields_.eventClient, "CEndOfLevelMenu event client");
    background_.Link(resolver);
    for (size_t sound = 0; sound < sounds_.size(); ++sound) {
        // A sound without a reference stays unbound, yet the drawing code still calls Play on it
        // without a test.
        if (fields_.sounds[sound] != 0) {
            sounds_[sound].Bind(
                ResolveAs<CSampleDescriptor>(resolver, fields_.sounds[sound], "CEndOfLevelMenu sound"));
        }
    }
    menus_ = GetInterfaceAs<IRVMenuManager>(MenuManagerId, IRVMenuManagerId);
}

int32_t CEndOfLevelMenu::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IMenuScreen*>(this),
                           {IRVUnknownId, IRVClientId, IMenuItemId, IMenuScreenId});
}

uintptr_t CEndOfLevelMenu::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) {
    switch (message) {
    case ScreenFocusGainedMessage:
        // Focus starts the sequence only from Closed, so getting focus back in the middle of the
        // count does not restart it.
        if (state_ == Closed) {
            SetState(Intro);
        }
        break;
    case kAcceptKey:
        // The key is ignored while lines are still counting. Since Commit is neither of these
        // states, a second press cannot store the progress twice.
        if (state_ == Waiting || state_ == ShortWaiting) {
            SetState(Commit);
        }
        break;
    case TriggerMessage:
        // A trigger is dropped while the menu is already open or the score panel reports that it
        // is busy.
        if (state_ != Closed || (panel_ && panel_->Receive(this, QueryPanelBusyMessage, 0, 0) != 0)) {
            break;
        }
        if (menus_) {
            // The transition is set first so that it is in place when the manager opens the menu.
            menus_->SetTransition(&transition_);
            menus_->Open(this);
        }
        SetState(Intro);
        // A parameter of 1 marks the run as lost. CommitAndLeave reads this later to withhold the
        // completed bit and choose the scene.
        failed_ = p1 == 1;
        if (eventClient_) {
            eventClient_->Receive(this, EventFireMessage, 0, 0);
        }
        break;
    default:
        break;
    }
    return 0;
}

// Stores the new state, then does its entry work once. Draw decides when the timed states end;
// Commit does its whole job right here.
void CEndOfLevelMenu::SetState(State state) {
    state_ = state;
    switch (state) {
    case Closed:
        if (menus_) {
            menus_->Dismiss(this);
            menus_->SetTransition(nullptr);
        }
        break;
    // Intro also needs the entry work of Title, because the change from Intro can go to
    // ShortWaiting and never pass through Title.
    case Intro:
        background_.SetCurrentSet(0);
        background_.SetPhase(0.0f);
        ramp_.Init(background_.GetDuration(), 0.0f);
        [[fallthrough]];
    case Title:
        // A pop-in advances only when its line is drawn, so those of later lines can be restarted
        // here without running out early.
        for (PopInAnimation& popIn : popIns_) {
            popIn.Restart();
        }
        titleShake_ = kShakeStart;
        break;
    case Count:
        countShake_ = kShakeStart;
        count_ = 0;
        countTimer_ = 0.0f;
        break;
    case Time:
        EnterTime();
        break;
    case Waiting:
        break;
    case Commit:
        CommitAndLeave();
        break;
    case ShortWaiting:
        for (size_t popIn = kCountPopIn; popIn <= kTimePopIn; ++popIn) {
            popIns_[popIn].Restart();
        }
        shortBlink_ = 0;
        titleShake_ = kShakeStart;
        break;
    }
}

int32_t CEndOfLevelMenu::LevelNumber() const {
    return scenes_ ? scenes_->GetCurrentLevelNumber() : ISceneControl::kNoLevel;
}

// Based on the running count, so it climbs with the display. Division rounds down: 9 of 10 gives
// 90, but 89 of 99 gives 89 and misses the 90 % mark. A total of 0 or less gives 0.
int32_t CEndOfLevelMenu::Percent() const {
    return fields_.total > 0 ? count_ * 100 / fields_.total : 0;
}

// Prepares the time count: fetches the earlier best times, enters this run in the table and sets
// the shown time to one hour, from where DrawTimeLine runs it down to the play time.
void CEndOfLevelMenu::EnterTime() {
    const int32_t difficulty = gameState_ ? gameState_->GetDifficulty() : 0;
    float time = panel_ ? panel_->GetPlayTime() : 0.0f;
    time = std::min(time, kHour);
    displayedTime_ = kHour;
    timeTimer_ = 0.0f;
    level_ = LevelNumber();
    // Cleared first, so that a level or difficulty outside the table leaves empty places, which
    // can never earn a medal.
    bestTimes_ = {};
    if (gameState_ && level_ >= 0 && level_ < static_cast<int32_t>(kLevelCount) && difficulty >= 0 &&
        difficulty < static_cast<int32_t>(kDifficultyCount)) {
        // The old times have to be copied before InsertBestTime below; otherwise the run would be
        // compared with a table that already contains it.
        const SaveRecord save = *gameState_->GetSaveRecord();
        for (size_t place = 0; place < bestTimes_.size(); ++place) {
            // The table is ordered by place, then level, then difficulty. Place 0, level 2,
            // difficulty 1 is index 1 + 2 * kDifficultyCount.
            bestTimes_[place] =
                save.bestTimeTable[static_cast<size_t>(difficulty) +
                                   (place * kLevelCount + static_cast<size_t>(level_)) * kDifficultyCount];
        }
        gameState_->InsertBestTime(static_cast<uint32_t>(level_), difficulty, time, Percent());
    }
    // Not capped: a run of 3700 seconds is above the starting 3600, so the count ends at once and
    // the display stays at one hour.
    playTime_ = panel_ ? panel_->GetPlayTime() : 0.0f;
    place_ = kNoPlace;
    timeShake_ = kShakeStart;
}

// Stores the run's progress first and then picks the next scene from the current scene's index.
// Without a scene message target the progress is still saved but no scene change is requested.
void CEndOfLevelMenu::CommitAndLeave() {
    const int32_t level = LevelNumber();
    // Outside a level scene (or past the mask) the run marks no level.
    const uint32_t bit = level >= 0 && level < 32 ? 1u << level : 0u;
    ProgressRecord progress{};
    if (gameState_) {
        // The record is read, extended and written back, so bits earned in other levels are kept.
        gameState_->GetProgress(&progress);
        if (!failed_) {
            progress.completedLevels |= bit;
        }
        // The collected bit does not depend on failed_, so a lost run can still earn it.
        if (fields_.total > 0 && Percent() >= kCollectedPercent) {
            progress.collectedLevels |= bit;
        }
        gameState_->SetProgress(&progress);
    }
    if (!sceneMessages_) {
        return;
    }
    const uintptr_t scene = sceneMessages_->Receive(this, GetSceneIndexMessage, 0, 0);
    // Has to come before the general test of failed_, which would send a lost race to the level
    // select.
    if (scene == kRaceScene && failed_) {
        sceneMessages_->Receive(this, GotoSceneMessage, kRaceLostScene, 0);
        return;
    }
    if (scene == 8 || scene == 15 || scene == 22 || failed_) {
        sceneMessages_->Receive(this, GotoSceneMessage, kLevelSelectScene, 0);
        return;
    }
    sceneMessages_->Receive(this, GotoSceneMessage, scene + 1, 0);
    // The flag is raised only when this level belongs to the set and completes it. With levels 0
    // and 4 stored (0x11), finishing level 2 adds 0x04, giving 0x15 and a flag of 1; finishing
    // level 1 gives 0.
    if (gameState_) {
        const bool setComplete =
            (bit & kLevelSetBits) != 0 && (progress.completedLevels & kLevelSetBits) == kLevelSetBits;
        gameState_->SetLevelSetCompleteFlag(setComplete ? 1 : 0);
    }
}

// Called per frame, and the only place where the sequence moves forward. Without a timer the time
// step is 0 and the animations stand still.
int32_t CEndOfLevelMenu::Draw() {
    if (state_ == Closed) {
        return 1;
    }
    auto* timer = GetInterfaceAs<IRVTimer>(MenuTimerId, IRVTimerId);
    const float dt = timer ? static_cast<float>(timer->GetDeltaSeconds()) : 0.0f;
    const uint32_t ticks = timer ? timer->GetDeltaTicks() : 0;
    // Pop-ins advance by at most 100 ms a frame: a stall of 0.4 seconds moves them by 100, so they
    // are not skipped. The other timers use the full dt.
    const auto milliseconds = static_cast<int32_t>(std::clamp(dt * 1000.0f, 0.0f, 100.0f));
    clock_ += dt;
    if (clock_ > kClockWrap) {
        clock_ -= kClockWrap;
    }
    switch (state_) {
    case Intro:
        // DrawBackground clears intro_ when the first background animation has run through; until
        // then only the background is drawn.
        if (!intro_) {
            SetState(LevelNumber() == kShortSequenceLevel ? ShortWaiting : Title);
        }
        break;
    case Title:
        DrawTitleLine(dt);
        // The clock is not reset on entering Title, so time spent in the intro counts towards this
        // delay.
        if (clock_ > 0.3f) {
            SetState(Count);
        }
        break;
    case Count:
        DrawTitleLine(dt);
        DrawCountLine(dt, milliseconds);
        // With no panel or a score of 0 there is nothing to count, and the time line starts at
        // once.
        if (panel_ == nullptr || panel_->GetScore() == 0 || count_ >= panel_->GetScore()) {
            SetState(Time);
            // The clock doubles as a stage marker: from 10, the limits 10.3 and 10.6 in
            // DrawTimeLine mean 0.3 and 0.6 seconds from now, while the 0.6 limit of the count
            // line stays passed.
            clock_ = 10.0f;
        }
        break;
    case Time:
        DrawTitleLine(dt);
        DrawCountLine(dt, milliseconds);
        DrawTimeLine(dt, milliseconds);
        if (displayedTime_ <= playTime_) {
            SetState(Waiting);
            // Moves the clock beyond 10.6, so the time and the medal are shown even if the count
            // ended before those delays were over.
            clock_ = 20.0f;
        }
        break;
    case Waiting:
        DrawTitleLine(dt);
        DrawCountLine(dt, milliseconds);
        DrawTimeLine(dt, milliseconds);
        DrawFooter(milliseconds, ticks);
        break;
    case ShortWaiting:
        DrawShortSequence(milliseconds, ticks);
        DrawFooter(milliseconds, ticks);
        break;
    default:
        break;
    }
    // Runs in Commit too, and in Intro it is what lets the state end.
    DrawBackground(dt);
    return 1;
}

void CEndOfLevelMenu::Shake(float& amplitude, float dt, float& dx, float& dy) const {
    dx = 0.0f;
    dy = 0.0f;
    if (amplitude > 0.0f) {
        // The offset scales with what is left of the amplitude: at 1.5 it reaches about 59 units
        // across and 88 down, and it shrinks to nothing as dt is taken off.
        dx = Wave(clock_, 4.0f) * amplitude * 5.0f * 4000.0f / 512.0f;
        dy = Wave(clock_, 4.3f) * amplitude * 5.0f * 3000.0f / 256.0f;
        amplitude -= dt;
    }
}

void CEndOfLevelMenu::DrawTitleLine(float dt) {
    float dx = 0.0f;
    float dy = 0.0f;
    Shake(titleShake_, dt, dx, dy);
    if (IVisualString* title = texts_[kTitleText]) {
        title->SetColour(84, 100, 192);
        title->Draw(static_cast<int32_t>(dx + 2000.0f - static_cast<float>(titleWidth_ / 2)),
                    static_cast<int32_t>(dy + 233.0f));
    }
}

// Also called in Time and Waiting to keep the finished line on screen. The count itself advances
// here, so it only moves when this line is drawn.
void CEndOfLevelMenu::DrawCountLine(float dt, int32_t milliseconds) {
    PlayOnce(kCountStartSound, countStartPlayed_);
    popIns_[kCountPopIn].Advance(milliseconds);
    DrawSprite(kCountIcon, 750.0f, 683.0f, popIns_[kCountPopIn].Scale());
    if (clock_ > 0.6f) {
        PlayOnce(kCountNumbersSound, countNumbersPlayed_);
        const int32_t score = panel_ ? panel_->GetScore() : 0;
        countTimer_ += dt;
        if (countTimer_ > 0.05f) {
            if (count_ < score) {
                // Counts about 20 a second whatever the frame rate: a timer of 0.06 adds 1, a slow
                // frame of 0.25 adds 5. The clamp below stops a large step from passing the score.
                count_ += static_cast<int32_t>(countTimer_ * 20.0f);
                if (!sounds_[kCountStepSound].IsPlaying()) {
                    sounds_[kCountStepSound].Play();
                }
            }
            count_ = std::min(count_, score);
            countTimer_ = 0.0f;
        }
        float dx = 0.0f;
        float dy = 0.0f;
        Shake(countShake_, dt, dx, dy);
        if (ISprite* bar = sprites_[kBarSprite]) {
            const auto x = static_cast<int32_t>(dx + 1950.0f);
            const auto y = static_cast<int32_t>(dy + 683.0f);
            // The fill is a part of its frame: a count past the total fills it, no more.
            const float fill =
                fields_.total > 0
                    ? std::clamp(static_cast<float>(count_) / static_cast<float>(fields_.total), 0.0f, 1.0f)
                    : 0.0f;
            bar->Draw(x, y, 1, kSpriteColour, 1.0f, 1.0f, 1, 1);
            bar->DrawCropped(x, y, 0, kSpriteColour, 0.0f, 0.0f, fill, 1.0f, 1, 1);
        }
        if (IVisualString* text = texts_[kCountText]) {
            char value[32];
            std::snprintf(value, sizeof value, "%i", count_);
            text->SetText(value);
            // The value was set just above so that the width belongs to it. The number is
            // right-aligned: a width of 100 puts it at 1160, ending at 1260. The same text object
            // then shows the percentage.
            ShowText(text, value, 1260.0f - static_cast<float>(TextWidth(text)) + dx, dy + 583.0f);
            std::snprintf(value, sizeof value, "%i%%", Percent());
            ShowText(text, value, dx + 2650.0f, dy + 583.0f);
        }
    }
    if (fields_.total > 0 && Percent() >= kCollectedPercent) {
        PlayOnce(kNinetySound, ninetyPlayed_);
        popIns_[kNinetyPopIn].Advance(milliseconds);
        DrawSprite(kNinetySprite, 3250.0f, 683.0f, popIns_[kNinetyPopIn].Scale());
    }
}

// Runs the shown time down to the play time and awards places on the way, then draws the icon, the
// time and the medal. Once the play time is reached only the drawing goes on.
void CEndOfLevelMenu::DrawTimeLine(float dt, int32_t milliseconds) {
    // The countdown pauses while a medal pops in, so each gain in place is seen before the next.
    if (displayedTime_ > playTime_ && !popIns_[kMedalPopIn].IsPlaying()) {
        if (!sounds_[kTimeStepSound].IsPlaying()) {
            sounds_[kTimeStepSound].Play();
        }
        timeTimer_ += dt;
        if (timeTimer_ > 0.002f) {
            // The shown time falls by about 500 seconds a second, or 8.3 per frame at 60 frames a
            // second. The lower limit makes it land exactly on the play time, which is what ends
            // the Time state.
            displayedTime_ = std::max(displayedTime_ - timeTimer_ * 499.99997f, playTime_);
            // An empty place (0.0) is never reached.
            const auto reached = [this](int32_t place) {
                const float best = bestTimes_[static_cast<size_t>(place - 1)];
                return best != 0.0f && displayedTime_ <= best;
            };
            // A step gains at most one place. With best times 60, 80 and 100 and a run of 70,
            // third place comes at 100 and second at 80; 60 is never reached, so the run stays
            // second.
            if ((place_ > 3 && reached(3)) || (place_ > 2 && reached(2)) || (place_ > 1 && reached(1))) {
                --place_;
                popIns_[kMedalPopIn].Restart();
                sounds_[kPlaceSound].Play();
            }
            timeTimer_ = 0.0f;
        }
    }
    popIns_[kTimePopIn].Advance(milliseconds);
    DrawSprite(kTimeIcon, 1510.0f, 1083.0f, popIns_[kTimePopIn].Scale());
    PlayOnce(kTimeLineSound, timeLinePlayed_);
    float dx = 0.0f;
    float dy = 0.0f;
    Shake(timeShake_, dt, dx, dy);
    if (clock_ > 10.3f) {
        ShowText(texts_[kTimeText], TimeText(displayedTime_).c_str(), dx + 1310.0f, dy + 983.0f);
    }
    if (clock_ > 10.6f) {
        PopInAnimation& medal = popIns_[kMedalPopIn];
        float scale = 1.0f;
        float mx = 0.0f;
        float my = 0.0f;
        if (medal.IsPlaying()) {
            medal.Advance(milliseconds);
            scale = medal.Scale();
        } else if (place_ >= 1 && place_ <= 3) {
            mx = Wave(clock_, 4.0f) * 2.0f * 4000.0f / 512.0f;
            my = Wave(clock_, 4.3f) * 2.0f * 3000.0f / 256.0f;
        }
        if (place_ >= 1 && place_ <= 3) {
            DrawSprite(static_cast<size_t>(place_ - 1), mx + 2510.0f, my + 1083.0f, scale);
        }
    }
}

void CEndOfLevelMenu::DrawFooter(int32_t milliseconds, uint32_t ticks) {
    // Blink adds 0 to 125, so the subtitle pulses between grey 75 and 200.
    const int32_t grey = Blink(subtitleBlink_, 2 * ticks) + 75;
    popIns_[kSubtitlePopIn].Advance(milliseconds);
    if (IVisualString* subtitle = texts_[kSubtitleText]) {
        subtitle->SetColour(static_cast<uint32_t>(grey), static_cast<uint32_t>(grey),
                            static_cast<uint32_t>(grey));
        subtitle->SetScale(popIns_[kSubtitlePopIn].Scale());
        subtitle->Draw(2000 - TextWidth(subtitle) / 2, 2283);
    }
    if (IVisualString* prompt = texts_[kPromptText]) {
        const std::string text = std::string(" \x17") + String(kPromptString);
        prompt->SetColour(84, 100, 192);
        prompt->SetScale(0.9f);
        prompt->SetText(text.c_str());
        // Right-aligned to 3823. Scale and text have to be set before this, because the measured
        // width depends on them.
        prompt->Draw(3823 - TextWidth(prompt), 2751);
        prompt->SetScale(1.0f);
        prompt->SetColour(128, 128, 128);
    }
    if (!popIns_[kSubtitlePopIn].IsPlaying()) {
        // Replays the time line's sound under a flag of its own, so it is heard again once the
        // subtitle has popped in.
        PlayOnce(kTimeLineSound, subtitlePlayed_);
    }
}

void CEndOfLevelMenu::DrawShortSequence(int32_t milliseconds, uint32_t ticks) {
    const int32_t e = Blink(shortBlink_, 3 * ticks);
    // The mask keeps each colour to one byte. Phase 60 gives red 195 and the others 135; at phase
    // 200 the blink is 50 and the red sum of 325 wraps to 69.
    const auto red = static_cast<uint32_t>(shortBlink_ + e + 75) & 0xFF;
    const auto other = static_cast<uint32_t>(e + 75) & 0xFF;
    const float dx = Wave(clock_, 4.0f) * 5.0f * 4000.0f / 512.0f;
    const float dy = Wave(clock_, 4.3f) * 5.0f * 3000.0f / 256.0f;
    popIns_[kCountPopIn].Advance(milliseconds);
    if (IVisualString* text = texts_[kPromptText]) {
        text->SetScale(1.0f);
        text->SetColour(red, other, other);
        text->SetText(String(kShortFirstString));
        ShowText(text, String(kShortFirstString), 2000.0f - static_cast<float>(TextWidth(text) / 2) + dx,
                 dy + 583.0f);
        // The scale is set before the width is measured so that the growing line stays centred.
        // The first line resets it to 1.0 in the next frame.
        text->SetScale(popIns_[kCountPopIn].Scale());
        text->SetText(String(kShortSecondString));
        ShowText(text, String(kShortSecondString), 2000.0f - static_cast<float>(TextWidth(text) / 2), 983.0f);
    }
    PlayOnce(kTimeLineSound, timeLinePlayed_);
}

// Plays background set 0 once, then repeats set 1. The phase set at the end takes effect in the
// next frame's drawing.
void CEndOfLevelMenu::DrawBackground(float dt) {
    ramp_.Advance(dt);
    auto* system = GetInterfaceAs<IRV3DSystem>(GraphicEngineComponentId, System3DInterfaceId);
    I3DCamera* camera = system ? system->GetCamera() : nullptr;
    // The background is placed at the camera so that it moves with the view. Without a camera it
    // keeps its last pose.
    if (const ObjectTransform* placement = camera ? camera->GetPosition() : nullptr) {
        background_.PoseAtPlacement(*placement);
    }
    background_.DrawParts();
    if (ramp_.HasOverflowed()) {
        intro_ = false;
        // The set is changed before its duration is read, so the ramp gets the length of set 1.
        // Later overflows come through here too and start that set again.
        background_.SetCurrentSet(1);
        ramp_.Init(background_.GetDuration(), 0.0f);
    }
    background_.SetPhase(ramp_.GetPhase());
}

// The caller supplies the flag, which lets one sound serve several cues that each play once.
void CEndOfLevelMenu::PlayOnce(size_t sound, bool& played) {
    if (!played) {
        played = true;
        sounds_[sound].Play();
    }
}

void CEndOfLevelMenu::DrawSprite(size_t sprite, float x, float y, float scale) {
    if (sprites_[sprite]) {
        sprites_[sprite]->Draw(static_cast<int32_t>(x), static_cast<int32_t>(y), 0, kSpriteColour, scale,
                               scale, 1, 1);
    }
}

void CEndOfLevelMenu::ShowText(IVisualString* text, const char* value, float x, float y) {
    if (text) {
        text->SetText(value);
        text->Draw(static_cast<int32_t>(x), static_cast<int32_t>(y));
    }
}

// Measures the text and scale currently set. The pointer must not be null, so callers test it
// first.
int32_t CEndOfLevelMenu::TextWidth(IVisualString* text) {
    int32_t height = 0;
    int32_t width = 0;
    text->GetExtent(&height, &width);
    return width;
}

// Never returns null, since the result is also used to build a std::string.
const char* CEndOfLevelMenu::String(int32_t index) const {
    const char* text = strings_ ? strings_->GetString(index) : nullptr;
    return text ? text : "";
}

// Formats minutes, seconds and tenths, cut off rather than rounded: 75.46 gives minute 1, second
// 15 and tenth 4, shown as 1:15:4 after leading spaces.
std::string CEndOfLevelMenu::TimeText(float seconds) {
    const auto whole = static_cast<int32_t>(seconds);
    char text[48];
    std::snprintf(text, sizeof text, "   %2i:%02i:%i", static_cast<int32_t>(seconds * 0.016666668f),
                  whole % 60, static_cast<int32_t>((seconds - static_cast<float>(whole)) * 10.0f) % 10);
    return text;
}
