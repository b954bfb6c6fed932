/*
 * Maps the front end's class ids to the static Build functions of their classes. Builds tells
 * whether an id belongs here, and Build then hands the record's construction data to the matching
 * class, which returns the new object or fills in the error text. Both work from a switch over the
 * same twelve ids, so a new front-end class needs a case in each. The builder holds no state but
 * the window system reference, which the scene controller alone receives.
 */
#include "game/front/registrar/FrontClassBuilder.h"

#include "game/front/menus/EndOfLevelMenu.h"
#include "game/front/menus/IngameMenu.h"
#include "game/front/menus/MainMenu.h"
#include "game/front/menus/MemoryCardMenu.h"
#include "game/front/menus/SelectMenu.h"
#include "game/front/menus/SettingsMenu.h"
#include "game/front/menus/StartMenu.h"
#include "game/front/panel/RaceStarter.h"
#include "game/front/panel/ScorePanel.h"
#include "game/front/panel/ScorePanelRace.h"
#include "game/front/scene/MoviePlayer.h"
#include "game/front/scene/SceneController.h"

// An id listed here but absent from Build would be claimed and then give null with no error text;
// an id in Build alone would be denied here.
bool CFrontClassBuilder::Builds(GameClassId id) const {
    switch (id) {
    case GameClassId::MemoryCardMenu:
    case GameClassId::MainMenu:
    case GameClassId::IngameMenu:
    case GameClassId::SceneController:
    case GameClassId::MoviePlayer:
    case GameClassId::ScorePanel:
    case GameClassId::RaceStarter:
    case GameClassId::ScorePanelRace:
    case GameClassId::StartMenu:
    case GameClassId::SettingsMenu:
    case GameClassId::SelectMenu:
    case GameClassId::EndOfLevelMenu:
        return true;
    default:
        return false;
    }
}

// The default case returns null and leaves the error text untouched, so a null with an unchanged
// text means an id that Builds refuses, not a bad record.
CResourceObject* CFrontClassBuilder::Build(GameClassId id, const ResourceConstruction& construction,
                                           std::string& error) {
    switch (id) {
    case GameClassId::MemoryCardMenu:
        return CMemoryCardMenu::Build(construction, error);
    case GameClassId::MainMenu:
        return CMainMenu::Build(construction, error);
    case GameClassId::IngameMenu:
        return CIngameMenu::Build(construction, error);
    case GameClassId::SceneController:
        return CSceneController::Build(construction, &windows_, error);
    case GameClassId::MoviePlayer:
        return CMoviePlayer::Build(construction, error);
    case GameClassId::ScorePanel:
        return CScorePanel::Build(construction, error);
    case GameClassId::RaceStarter:
        return CRaceStarter::Build(construction, error);
    case GameClassId::ScorePanelRace:
        return CScorePanelRace::Build(construction, error);
    case GameClassId::StartMenu:
        return CStartMenu::Build(construction, error);
    case GameClassId::SettingsMenu:
        return CSettingsMenu::Build(construction, error);
    case GameClassId::SelectMenu:
        return CSelectMenu::Build(construction, error);
    case GameClassId::EndOfLevelMenu:
        return CEndOfLevelMenu::Build(construction, error);
    default:
        return nullptr;
    }
}
