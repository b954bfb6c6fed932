#pragma once

#include "core/resource/ResourceObject.h"
#include "devices/sound/SoundInstance.h"
#include "game/front/menus/PopInAnimation.h"
#include "graphics/PhaseRamp.h"
#include "graphics/character/Character.h"
#include "menu/manager/MenuInterfaces.h"

#include <array>
#include <cstdint>
#include <string>

class CLocalizedStringTable;
class IRV2DSystem;
class IRVGameStateHandler;
class IRVMenuManager;
class IRVScorePanel;
class ISceneControl;
class ISprite;
class IVisualString;

// The stored fields of the end-of-level menu's record.
struct EndOfLevelMenuFields {
    uint32_t panel = 0;
    int32_t titleString = 0;
    int32_t subtitleString = 0;
    uint32_t font = 0;
    uint32_t stringTable = 0;
    int32_t total = 0;
    uint32_t sceneController = 0;
    // The medals of places 1 to 3, the time-line icon, the count-line icon, the 90 % mark and the bar.
    std::array<uint32_t, 7> sprites{};
    uint32_t eventClient = 0;
    int32_t subtitleBlink = 0;
    float clock = 0.0f;
    std::array<uint32_t, 8> sounds{};
};

// The result screen of a level (class id 10807), a menu screen of its own: a trigger opens it once the
// level's panel is not busy; it counts the pick-ups up, the play time down past the stored best times and,
// on cross, records the progress and the best time and sends the scene controller to the next scene. The
// last level shows two fixed texts instead of the count and time lines.
class CEndOfLevelMenu final : public CResourceObject, public IMenuScreen {
public:
    enum State : int32_t {
        Closed = 0,
        Intro = 1,
        Title = 2,
        Count = 3,
        Time = 4,
        Waiting = 5,
        Commit = 6,
        ShortWaiting = 7
    };
    // Best-time places: 1 to 3 a medal, 4 none.
    static constexpr int32_t kNoPlace = 4;

    static CEndOfLevelMenu* Build(const ResourceConstruction& construction, std::string& error);

    CEndOfLevelMenu(const EndOfLevelMenuFields& fields, const CCharacter& transition,
                    const CCharacter& background, const CPhaseRamp& ramp);
    // Releases the texts and leaves the menu manager when open.
    ~CEndOfLevelMenu() override;
    CEndOfLevelMenu(const CEndOfLevelMenu&) = delete;
    CEndOfLevelMenu& operator=(const CEndOfLevelMenu&) = delete;

    // Resolves the references and the characters' parts, makes the texts and binds the sounds.
    void Link(const ResourceConstruction& construction) override;

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    int32_t Draw() override;
    int32_t IsFocused() override { return 0; }
    void GetAnchor(uint8_t, int32_t*, int32_t*) override {}
    void SetParent(IMenuItem*) override {}
    void SetScreen(IMenuScreen*) override {}
    IMenuScreen* GetScreen() override { return nullptr; }
    void SetId(int32_t) override {}
    int32_t GetId() override { return -1; }
    int32_t GetScreenValue1() override { return 0; }
    int32_t GetScreenValue2() override { return 1; }
    int32_t GetScreenValue3() override { return 0; }

    State GetState() const { return state_; }
    int32_t GetDisplayedCount() const { return count_; }
    float GetDisplayedTime() const { return displayedTime_; }
    int32_t GetPlace() const { return place_; }
    bool IsFailed() const { return failed_; }

    // The time line's text: minutes, seconds and tenths after blanks.
    static std::string TimeText(float seconds);

private:
    void SetState(State state);
    void EnterTime();
    void CommitAndLeave();
    // The level the scene controller runs, or kNoLevel outside a level scene.
    int32_t LevelNumber() const;
    // The displayed count as a percentage of the total; 0 when the total is not positive.
    int32_t Percent() const;
    void DrawTitleLine(float dt);
    void DrawCountLine(float dt, int32_t milliseconds);
    void DrawTimeLine(float dt, int32_t milliseconds);
    void DrawFooter(int32_t milliseconds, uint32_t ticks);
    void DrawShortSequence(int32_t milliseconds, uint32_t ticks);
    void DrawBackground(float dt);
    // The shake of an amplitude at the current clock, which then decays by dt.
    void Shake(float& amplitude, float dt, float& dx, float& dy) const;
    void PlayOnce(size_t sound, bool& played);
    void DrawSprite(size_t sprite, float x, float y, float scale);
    void ShowText(IVisualString* text, const char* value, float x, float y);
    const char* String(int32_t index) const;
    int32_t TextWidth(IVisualString* text);

    EndOfLevelMenuFields fields_;
    CCharacter transition_;
    CCharacter background_;
    CPhaseRamp ramp_;
    State state_ = Closed;
    int32_t titleWidth_ = 0;
    int32_t titleHeight_ = 0;
    // Title, subtitle, count, time, prompt.
    std::array<IVisualString*, 5> texts_{};
    int32_t subtitleBlink_;
    int32_t count_ = 0;
    // The blink phase of the short sequence's texts, apart from the count the commit reads.
    int32_t shortBlink_ = 0;
    float countTimer_ = 0.0f;
    int32_t place_ = kNoPlace;
    std::array<PopInAnimation, 5> popIns_{};
    float clock_;
    float titleShake_ = 0.0f;
    float countShake_ = 0.0f;
    float timeShake_ = 0.0f;
    float displayedTime_ = 0.0f;
    float timeTimer_ = 0.0f;
    float playTime_ = 0.0f;
    std::array<float, 3> bestTimes_{};
    bool failed_ = false;
    bool intro_ = true;
    bool countStartPlayed_ = false;
    bool countNumbersPlayed_ = false;
    bool ninetyPlayed_ = false;
    bool timeLinePlayed_ = false;
    bool subtitlePlayed_ = false;
    // The level whose best times the time line shows.
    int32_t level_ = 0;
    IRVScorePanel* panel_ = nullptr;
    CLocalizedStringTable* strings_ = nullptr;
    IRVClient* sceneMessages_ = nullptr;
    ISceneControl* scenes_ = nullptr;
    std::array<ISprite*, 7> sprites_{};
    IRVClient* eventClient_ = nullptr;
    IRVGameStateHandler* gameState_ = nullptr;
    IRVMenuManager* menus_ = nullptr;
    IRV2DSystem* system2d_ = nullptr;
    std::array<CSoundInstance, 8> sounds_;
};
