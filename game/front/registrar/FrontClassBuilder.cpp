#include "game/front/registrar/FrontClassBuilder.h"

#include "game/front/panel/RaceStarter.h"
#include "game/front/panel/ScorePanel.h"
#include "game/front/panel/ScorePanelRace.h"

bool CFrontClassBuilder::Builds(GameClassId id) const {
    switch (id) {
    case GameClassId::ScorePanel:
    case GameClassId::RaceStarter:
    case GameClassId::ScorePanelRace:
        return true;
    default:
        return false;
    }
}

CResourceObject* CFrontClassBuilder::Build(GameClassId id, const ResourceConstruction& construction,
                                           std::string& error) {
    switch (id) {
    case GameClassId::ScorePanel:
        return CScorePanel::Build(construction, error);
    case GameClassId::RaceStarter:
        return CRaceStarter::Build(construction, error);
    case GameClassId::ScorePanelRace:
        return CScorePanelRace::Build(construction, error);
    default:
        return nullptr;
    }
}
