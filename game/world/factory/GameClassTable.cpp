/*
 * Maps a type code to the function that builds the matching class, using one constant table. A
 * lookup is a binary search, so the order of the rows carries meaning: a row out of place can make
 * its own id or others impossible to find. The builders are instances of one template that
 * forwards to the class's static Build, which gives them a common function pointer type. Rows
 * without a builder still count, because finding one tells the caller that the id is known. The
 * table has no run-time state, so lookups can come in any order.
 */
#include "game/world/factory/GameClassTable.h"

#include "game/world/behaviour/AimBehavior.h"
#include "game/world/behaviour/AnimPlayBehavior.h"
#include "game/world/behaviour/FleeBehavior.h"
#include "game/world/behaviour/PlayAnimThenMoveBehavior.h"
#include "game/world/behaviour/ShootBehavior.h"
#include "game/world/behaviour/SplinePlayBehavior.h"
#include "game/world/behaviour/TrackingBehavior.h"
#include "game/world/boss/ScyllaHead.h"
#include "game/world/camera/Backmap.h"
#include "game/world/camera/OneSplineCam.h"
#include "game/world/camera/SpectatorCam.h"
#include "game/world/camera/TwoSplineCam.h"
#include "game/world/display/TrackPosition.h"
#include "game/world/event/EventBounce.h"
#include "game/world/event/EventCreateDecal.h"
#include "game/world/event/EventCreateProjectile.h"
#include "game/world/event/EventDamage.h"
#include "game/world/event/EventList.h"
#include "game/world/event/EventNotify.h"
#include "game/world/event/EventPlaySample.h"
#include "game/world/event/EventRumble.h"
#include "game/world/event/EventSequence.h"
#include "game/world/event/EventSetMenuScreen.h"
#include "game/world/ground/GroundSegment.h"
#include "game/world/mechanics/MechanicConnection.h"
#include "game/world/platform/JumpPad.h"
#include "game/world/platform/Platform.h"
#include "game/world/platform/PlatformFixed.h"
#include "game/world/platform/PlatformStatic.h"
#include "game/world/platform/PlatformStaticVisual.h"
#include "game/world/platform/SlideOutBridge.h"
#include "game/world/player/MainActor.h"
#include "game/world/player/MainActorGun.h"
#include "game/world/player/MainBehaviourAim.h"
#include "game/world/player/MainBehaviourFall.h"
#include "game/world/player/MainBehaviourGrndMove.h"
#include "game/world/player/MainBehaviourJump.h"
#include "game/world/player/MainBehaviourRandom.h"
#include "game/world/powerup/PowerUp.h"
#include "game/world/race/AISled.h"
#include "game/world/race/MainActorSled.h"
#include "game/world/scenery/Ornamental.h"
#include "game/world/scenery/OrnamentalStatic.h"
#include "game/world/scenery/OrnamentalStaticVisual.h"
#include "game/world/sound/LoudSpeaker.h"
#include "game/world/sound/Speaker.h"
#include "game/world/stateactor/SimpleStateActor.h"
#include "game/world/stateactor/StateActor.h"
#include "game/world/stateactor/StateVisual.h"
#include "game/world/trigger/ActorTrigger.h"
#include "game/world/trigger/SegmentTrigger.h"
#include "game/world/trigger/TriggerBox.h"
#include "game/world/trigger/TriggerControler.h"

#include <algorithm>
#include <iterator>

namespace {

// Adapts a class's static Build to GameObjectBuilder. A Build that returns its own class, as
// CEventRumble's does, has a different function type and cannot be stored in the table directly.
// Casting the function pointer instead would skip the conversion to CResourceObject, which can
// change the address when that is a second base, as it is in CEventRumble. The conversion needs
// the complete class, so a new row with a builder also needs its header included above.
template <typename T>
CResourceObject* BuildAs(const ResourceConstruction& construction, std::string& error) {
    // A null result stays null through the conversion to the base pointer, so the caller's test
    // for failure still works.
    return T::Build(construction, error);
}

// Every class id of the game factory, with its class name. The builder is null for a class that is not built
// yet or that the factory's class builder builds (the front end's); 10811 is accepted and builds nothing.
constexpr GameClassEntry kGameClassTable[] = {
    {GameClassId::MainActor, "CMainActor", BuildAs<CMainActor>},
    {GameClassId::MainBehaviourJump, "CMainBehaviourJump", BuildAs<CMainBehaviourJump>},
    {GameClassId::MainBehaviourFall, "CMainBehaviourFall", BuildAs<CMainBehaviourFall>},
    {GameClassId::MainBehaviourGrndMove, "CMainBehaviourGrndMove", BuildAs<CMainBehaviourGrndMove>},
    {GameClassId::MainBehaviourAim, "CMainBehaviourAim", BuildAs<CMainBehaviourAim>},
    {GameClassId::MainBehaviourRandom, "CMainBehaviourRandom", BuildAs<CMainBehaviourRandom>},
    {GameClassId::MainActorGun, "CMainActorGun", BuildAs<CMainActorGun>},
    {GameClassId::SpectatorCam, "CSpectatorCam", BuildAs<CSpectatorCam>},
    {GameClassId::TwoSplineCam, "C2SplineCam", BuildAs<C2SplineCam>},
    {GameClassId::OneSplineCam, "C1SplineCam", BuildAs<C1SplineCam>},
    {GameClassId::EventSequence, "CEventSequence", BuildAs<CEventSequence>},
    {GameClassId::EventCreateDecal, "CEventCreateDecal", BuildAs<CEventCreateDecal>},
    {GameClassId::EventCreateProjectile, "CEventCreateProjectile", BuildAs<CEventCreateProjectile>},
    {GameClassId::EventPlaySample, "CEventPlaySample", BuildAs<CEventPlaySample>},
    {GameClassId::EventList, "CEventList", BuildAs<CEventList>},
    {GameClassId::EventBounce, "CEventBounce", BuildAs<CEventBounce>},
    {GameClassId::EventRumble, "CEventRumble", BuildAs<CEventRumble>},
    {GameClassId::EventSetMenuScreen, "CEventSetMenuScreen", BuildAs<CEventSetMenuScreen>},
    {GameClassId::EventNotify, "CEventNotify", BuildAs<CEventNotify>},
    {GameClassId::EventDamage, "CEventDamage", BuildAs<CEventDamage>},
    {GameClassId::TriggerBox, "CTriggerBox", BuildAs<CTriggerBox>},
    {GameClassId::TriggerControler, "CTriggerControler", BuildAs<CTriggerControler>},
    {GameClassId::ActorTrigger, "CActorTrigger", BuildAs<CActorTrigger>},
    {GameClassId::MechanicConnection, "CMechanicConnection", BuildAs<CMechanicConnection>},
    {GameClassId::SimpleStateActor, "CSimpleStateActor", BuildAs<CSimpleStateActor>},
    {GameClassId::PowerUp, "CPowerUp", BuildAs<CPowerUp>},
    {GameClassId::StateActor, "CStateActor", BuildAs<CStateActor>},
    {GameClassId::FollowBehavior, "CFollowBehavior", BuildAs<CFollowBehavior>},
    {GameClassId::GuardBehavior, "CGuardBehavior", BuildAs<CGuardBehavior>},
    {GameClassId::AimBehavior, "CAimBehavior", BuildAs<CAimBehavior>},
    {GameClassId::ShootBehavior, "CShootBehavior", BuildAs<CShootBehavior>},
    {GameClassId::AnimPlayBehavior, "CAnimPlayBehavior", BuildAs<CAnimPlayBehavior>},
    {GameClassId::SplinePlayBehavior, "CSplinePlayBehavior", BuildAs<CSplinePlayBehavior>},
    {GameClassId::FleeBehavior, "CFleeBehavior", BuildAs<CFleeBehavior>},
    {GameClassId::PlayAnimThenMoveBehavior, "CPlayAnimThenMoveBehavior", BuildAs<CPlayAnimThenMoveBehavior>},
    {GameClassId::GroundSegment, "CGroundSegment", BuildAs<CGroundSegment>},
    {GameClassId::Backmap, "CBackmap", BuildAs<CBackmap>},
    {GameClassId::Ornamental, "COrnamental", BuildAs<COrnamental>},
    {GameClassId::OrnamentalStatic, "COrnamentalStatic", BuildAs<COrnamentalStatic>},
    {GameClassId::OrnamentalFixed, "COrnamentalFixed", BuildAs<COrnamentalFixed>},
    {GameClassId::OrnamentalStaticVisual, "COrnamentalStaticVisual", BuildAs<COrnamentalStaticVisual>},
    {GameClassId::Platform, "CPlatform", BuildAs<CPlatform>},
    {GameClassId::PlatformStatic, "CPlatformStatic", BuildAs<CPlatformStatic>},
    {GameClassId::PlatformFixed, "CPlatformFixed", BuildAs<CPlatformFixed>},
    {GameClassId::PlatformStaticVisual, "CPlatformStaticVisual", BuildAs<CPlatformStaticVisual>},
    {GameClassId::StateVisual, "CStateVisual", BuildAs<CStateVisual>},
    {GameClassId::SlideOutBridge, "CSlideOutBridge", BuildAs<CSlideOutBridge>},
    {GameClassId::JumpPad, "CJumpPad", BuildAs<CJumpPad>},
    {GameClassId::Speaker, "CSpeaker", BuildAs<CSpeaker>},
    {GameClassId::LoudSpeaker, "CLoudSpeaker", BuildAs<CLoudSpeaker>},
    {GameClassId::SegmentTrigger, "CSegmentTrigger", BuildAs<CSegmentTrigger>},
    {GameClassId::MainActorSled, "CMainActorSled", BuildAs<CMainActorSled>},
    {GameClassId::AISled, "CAISled", BuildAs<CAISled>},
    {GameClassId::ScyllaHead, "CScyllaHead", BuildAs<CScyllaHead>},
    {GameClassId::ScorePanel, "CScorePanel", nullptr},
    {GameClassId::MemoryCardMenu, "CMemoryCardMenu", nullptr},
    {GameClassId::MainMenu, "CMainMenu", nullptr},
    {GameClassId::EndOfLevelMenu, "CEndOfLevelMenu", nullptr},
    {GameClassId::StartMenu, "CStartMenu", nullptr},
    {GameClassId::IngameMenu, "CIngameMenu", nullptr},
    {GameClassId::SettingsMenu, "CSettingsMenu", nullptr},
    {GameClassId::NoObject, nullptr, nullptr},
    {GameClassId::TrackPosition, "CTrackPosition", BuildAs<CTrackPosition>},
    {GameClassId::RaceStarter, "CRaceStarter", nullptr},
    {GameClassId::ScorePanelRace, "CScorePanelRace", nullptr},
    {GameClassId::SelectMenu, "CSelectMenu", nullptr},
    {GameClassId::SceneController, "CSceneController", nullptr},
    {GameClassId::MoviePlayer, "CMoviePlayer", nullptr},
};

} // namespace

// Hands out a view of the table, not a copy. The array has static storage, so the span and
// pointers to its rows stay valid for the whole run. Code that walks it must expect rows with a
// null build and one with a null className.
std::span<const GameClassEntry> GetGameClassTable() {
    return kGameClassTable;
}

// Returns a pointer into the static table, which the caller may keep and must not free. A result
// that is not null proves only that the id is known: className and build can each be null, so both
// need a test before use, as GameResourceFactory::Construct does.
const GameClassEntry* FindGameClass(int16_t typeCode) {
    // The search stops at the first row whose id is not below the code, which is right only while
    // the rows ascend under this same signed comparison. The sign matters for codes with the top
    // bit set: 0xFFFF arrives as -1 and sorts before the positive ids, not after them.
    const auto* entry = std::lower_bound(
        std::begin(kGameClassTable), std::end(kGameClassTable), typeCode,
        [](const GameClassEntry& e, int16_t code) { return static_cast<int16_t>(e.id) < code; });
    // Stopping at a row is not yet a match. Code 10203 falls between CEventSequence (10202) and
    // the next row, CEventCreateDecal (10205), so the search stops at 10205 and the equality test
    // turns that into null; 10210 stops at CEventRumble and matches. A code above the last id
    // yields the end position, which has to be ruled out first because there is no row to read
    // there.
    return entry != std::end(kGameClassTable) && static_cast<int16_t>(entry->id) == typeCode ? entry
                                                                                             : nullptr;
}
