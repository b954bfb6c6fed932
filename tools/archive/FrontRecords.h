#pragma once

#include "tools/archive/RecordBuilder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Record builders of the front end's game objects: the scene controller (class id 10902), the movie player
// (10903), the memory-card menu (10805), the main menu (10806) and the in-game menu (10809).
namespace archive {

struct SceneControllerData {
    uint32_t startSegment = 0;
    // The scenes' scope descriptors, in scene order.
    std::vector<Reference> scenes;
    // One per scene (1 = a level); empty writes no table.
    std::vector<int32_t> levelFlags;
    // One per scene (an empty name = no track); empty writes no table.
    std::vector<std::string> trackNames;
    // The first scene created.
    uint32_t currentScene = 0;
    uint32_t changePending = 0;
    std::optional<Reference> betweenScenesScreen;
    std::optional<Reference> deviceFaultOverlay;
};

RecordBuilder SceneControllerRecord(const SceneControllerData& data);

struct MoviePlayerData {
    std::vector<std::string> movieNames;
    // Above 1: the movie is drawn among the first randomRange names.
    uint32_t randomRange = 0;
    // One per movie; empty writes no table.
    std::vector<uint32_t> setupValues;
    Reference sceneController;
    // The scope descriptor of the scene to go to afterwards; none = the following scene.
    std::optional<Reference> nextScene;
};

RecordBuilder MoviePlayerRecord(const MoviePlayerData& data);

struct MemoryCardMenuData {
    // In the record's order: main, create prompt, slot, format prompt, overwrite prompt, no card, status 7,
    // error, status 8 when resuming, status 5 when resuming, reading, creating, formatting, parent.
    std::array<std::optional<Reference>, 14> screens;
    std::array<std::optional<Reference>, 4> slotItems;
    std::optional<Reference> slotSprite;
    std::optional<Reference> slotTitle;
    std::optional<Reference> doneEvent;
    std::optional<Reference> sceneController;
    uint32_t loadTitleString = 0;
    uint32_t saveTitleString = 0;
    uint32_t returnScene = 0;
    // The save image buffer as stored (1264 bytes); zeros when empty.
    Bytes image;
};

RecordBuilder MemoryCardMenuRecord(const MemoryCardMenuData& data);

struct MainMenuData {
    std::optional<Reference> mainScreen;
    std::optional<Reference> subScreen;
    std::optional<Reference> memoryCardMenu;
    std::optional<Reference> sceneController;
    std::optional<Reference> secondEvent;
    std::optional<Reference> startEvent;
    // A character visual.
    std::optional<Reference> transitionVisual;
};

RecordBuilder MainMenuRecord(const MainMenuData& data);

struct IngameMenuData {
    std::optional<Reference> pauseScreen;
    std::optional<Reference> sceneController;
    std::optional<Reference> event;
    uint32_t leaveScene = 0;
    // A character visual.
    std::optional<Reference> transitionVisual;
};

RecordBuilder IngameMenuRecord(const IngameMenuData& data);

} // namespace archive
