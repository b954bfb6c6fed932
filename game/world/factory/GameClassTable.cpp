#include "game/world/factory/GameClassTable.h"

#include "game/world/camera/Backmap.h"
#include "game/world/camera/OneSplineCam.h"
#include "game/world/camera/SpectatorCam.h"
#include "game/world/camera/TwoSplineCam.h"
#include "game/world/display/TrackPosition.h"
#include "game/world/ground/GroundSegment.h"
#include "game/world/mechanics/MechanicConnection.h"
#include "game/world/platform/JumpPad.h"
#include "game/world/platform/Platform.h"
#include "game/world/platform/PlatformFixed.h"
#include "game/world/platform/PlatformStatic.h"
#include "game/world/platform/PlatformStaticVisual.h"
#include "game/world/platform/SlideOutBridge.h"
#include "game/world/scenery/Ornamental.h"
#include "game/world/scenery/OrnamentalStatic.h"
#include "game/world/scenery/OrnamentalStaticVisual.h"
#include "game/world/sound/LoudSpeaker.h"
#include "game/world/sound/Speaker.h"

#include <algorithm>
#include <iterator>

namespace {

template <typename T>
CResourceObject* BuildAs(const ResourceConstruction& construction, std::string& error) {
    return T::Build(construction, error);
}

// Every class id of the game factory, with its class name. The builder is null for a class that is not built
// yet or that the factory's class builder builds (the front end's); 10811 is accepted and builds nothing.
constexpr GameClassEntry kGameClassTable[] = {
    {GameClassId::MainActor, "CMainActor", nullptr},
    {GameClassId::MainBehaviourJump, "CMainBehaviourJump", nullptr},
    {GameClassId::MainBehaviourFall, "CMainBehaviourFall", nullptr},
    {GameClassId::MainBehaviourGrndMove, "CMainBehaviourGrndMove", nullptr},
    {GameClassId::MainBehaviourAim, "CMainBehaviourAim", nullptr},
    {GameClassId::MainBehaviourRandom, "CMainBehaviourRandom", nullptr},
    {GameClassId::MainActorGun, "CMainActorGun", nullptr},
    {GameClassId::SpectatorCam, "CSpectatorCam", BuildAs<CSpectatorCam>},
    {GameClassId::TwoSplineCam, "C2SplineCam", BuildAs<C2SplineCam>},
    {GameClassId::OneSplineCam, "C1SplineCam", BuildAs<C1SplineCam>},
    {GameClassId::EventSequence, "CEventSequence", nullptr},
    {GameClassId::EventCreateDecal, "CEventCreateDecal", nullptr},
    {GameClassId::EventCreateProjectile, "CEventCreateProjectile", nullptr},
    {GameClassId::EventPlaySample, "CEventPlaySample", nullptr},
    {GameClassId::EventList, "CEventList", nullptr},
    {GameClassId::EventBounce, "CEventBounce", nullptr},
    {GameClassId::EventRumble, "CEventRumble", nullptr},
    {GameClassId::EventSetMenuScreen, "CEventSetMenuScreen", nullptr},
    {GameClassId::EventNotify, "CEventNotify", nullptr},
    {GameClassId::EventDamage, "CEventDamage", nullptr},
    {GameClassId::TriggerBox, "CTriggerBox", nullptr},
    {GameClassId::TriggerControler, "CTriggerControler", nullptr},
    {GameClassId::ActorTrigger, "CActorTrigger", nullptr},
    {GameClassId::MechanicConnection, "CMechanicConnection", BuildAs<CMechanicConnection>},
    {GameClassId::SimpleStateActor, "CSimpleStateActor", nullptr},
    {GameClassId::PowerUp, "CPowerUp", nullptr},
    {GameClassId::StateActor, "CStateActor", nullptr},
    {GameClassId::FollowBehavior, "CFollowBehavior", nullptr},
    {GameClassId::GuardBehavior, "CGuardBehavior", nullptr},
    {GameClassId::AimBehavior, "CAimBehavior", nullptr},
    {GameClassId::ShootBehavior, "CShootBehavior", nullptr},
    {GameClassId::AnimPlayBehavior, "CAnimPlayBehavior", nullptr},
    {GameClassId::SplinePlayBehavior, "CSplinePlayBehavior", nullptr},
    {GameClassId::FleeBehavior, "CFleeBehavior", nullptr},
    {GameClassId::PlayAnimThenMoveBehavior, "CPlayAnimThenMoveBehavior", nullptr},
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
    {GameClassId::StateVisual, "CStateVisual", nullptr},
    {GameClassId::SlideOutBridge, "CSlideOutBridge", BuildAs<CSlideOutBridge>},
    {GameClassId::JumpPad, "CJumpPad", BuildAs<CJumpPad>},
    {GameClassId::Speaker, "CSpeaker", BuildAs<CSpeaker>},
    {GameClassId::LoudSpeaker, "CLoudSpeaker", BuildAs<CLoudSpeaker>},
    {GameClassId::SegmentTrigger, "CSegmentTrigger", nullptr},
    {GameClassId::MainActorSled, "CMainActorSled", nullptr},
    {GameClassId::AISled, "CAISled", nullptr},
    {GameClassId::ScyllaHead, "CScyllaHead", nullptr},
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

std::span<const GameClassEntry> GetGameClassTable() {
    return kGameClassTable;
}

const GameClassEntry* FindGameClass(int16_t typeCode) {
    const auto* entry = std::lower_bound(
        std::begin(kGameClassTable), std::end(kGameClassTable), typeCode,
        [](const GameClassEntry& e, int16_t code) { return static_cast<int16_t>(e.id) < code; });
    return entry != std::end(kGameClassTable) && static_cast<int16_t>(entry->id) == typeCode ? entry
                                                                                             : nullptr;
}
