#pragma once

#include "tools/archive/ArchiveWriter.h"
#include "tools/archive/GraphicsRecords.h"
#include "tools/demo/DemoScene.h"

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

// The demo archive: the root scope (scope id 1, stream at 0) holds the pause page (entries 0 to 8) and a
// descriptor of the scene (entry 9), with the font's and the sprite's textures in front of its image; the
// scene (scope id 2, its stream at kSceneOffset) starts with the texture chunks, then its image: the camera
// visual (entry 0), the mesh visual of the box (entry 1), the font and its sprite, the sprite, the billboard
// and its sprite, the particle sprite, the environment and the emitter, the character's path transformation
// and the character visual (entries 2 to 11), and any records the caller adds after them.
namespace demo {

inline constexpr uint32_t kSceneOffset = 0x8000;
inline constexpr uint16_t RootScopeId = 1;
inline constexpr uint16_t SceneScopeId = 2;
inline constexpr uint16_t kCameraEntry = 0;
inline constexpr uint16_t kMeshEntry = 1;
inline constexpr uint16_t kFontSpriteEntry = 2;
inline constexpr uint16_t kFontEntry = 3;
inline constexpr uint16_t kSpriteEntry = 4;
inline constexpr uint16_t kBillBoardSpriteEntry = 5;
inline constexpr uint16_t kBillBoardEntry = 6;
inline constexpr uint16_t kParticleSpriteEntry = 7;
inline constexpr uint16_t kEnviromentEntry = 8;
inline constexpr uint16_t kEmitterEntry = 9;
inline constexpr uint16_t kPathEntry = 10;
inline constexpr uint16_t kCharacterEntry = 11;

// The pause page, from its first entry on: the font and its sprite, the strings, the screen (in the demo
// archive's root it opens as soon as it is built), the text "Resume" (focused; down leads to the sprite
// item), the sprite item (up leads back, down to "Next scene") and the text "Next scene" (up leads to the
// sprite item), each showing the prompt line while focused. The game's scenes end with a pause page and the
// in-game menu that its items tell: start opens the page, "Resume" (item 200) closes it, "Next scene" (item
// 203) goes on to the following scene.
inline constexpr uint16_t kPauseFontSpriteEntry = 0;
inline constexpr uint16_t kPauseFontEntry = 1;
inline constexpr uint16_t kPauseStringsEntry = 2;
inline constexpr uint16_t kPauseLocalizedEntry = 3;
inline constexpr uint16_t kPauseScreenEntry = 4;
inline constexpr uint16_t kPauseTextEntry = 5;
inline constexpr uint16_t kPauseSpriteEntry = 6;
inline constexpr uint16_t kPauseSpriteItemEntry = 7;
inline constexpr uint16_t kPauseNextTextEntry = 8;
inline constexpr uint16_t kPauseMenuEntry = 9;
inline constexpr int32_t kPauseResumeItem = 200;
inline constexpr int32_t kPauseSpriteItem = 2;
inline constexpr int32_t kPauseNextSceneItem = 203;
// The demo archive root's scene descriptor.
inline constexpr uint16_t kStartSceneDescriptorEntry = kPauseNextTextEntry + 1;

struct ExtraRecord {
    int16_t typeCode;
    archive::RecordBuilder record;
};

// A segment a scene streams: its image's scope id and records.
struct DemoSegment {
    uint16_t scopeId;
    std::vector<ExtraRecord> records;
};

// The box's mesh visual: six faces of two textured triangles, seen from outside counter-clockwise; one
// vertex frame per step of the turn and a looping track 0 through them; the texture list of the box.
archive::MeshVisual BoxMesh(const DemoBox& box);

// A checkerboard of the two colours, opaque, as 32-bit texture chunk texels.
std::vector<uint32_t> CheckerTexels(const DemoTexture& texture);

archive::ArchiveWriter DemoArchive(const DemoScene& scene, const std::vector<ExtraRecord>& extras = {});

// The demo's scenes by name, in the scene controller's order: "title" (the start menu), "menu" (the main
// menu with the memory-card and settings menus), "movie" (the intro clip), "level" (the scene with the
// level's records and its end-of-level menu), "race" (the scene with the race and its end-of-level menu),
// "select" (the level-select screen) and "visuals" (the scene alone). The level, the race and the visuals end
// with the pause page.
inline constexpr const char* kDemoSceneNames[] = {"title", "menu",   "movie",  "level",
                                                  "race",  "select", "visuals"};
inline constexpr uint32_t kTitleScene = 0;
inline constexpr uint32_t kMenuScene = 1;
inline constexpr uint32_t kMovieScene = 2;
inline constexpr uint32_t kLevelScene = 3;
inline constexpr uint32_t kRaceScene = 4;
inline constexpr uint32_t kSelectScene = 5;
inline constexpr uint32_t kVisualsScene = 6;
// The game archive root's scene controller, after the descriptors; its between-scenes screen follows it.
inline constexpr uint16_t kSceneControllerEntry = std::size(kDemoSceneNames);
inline constexpr uint16_t kBetweenScenesScreenEntry = kSceneControllerEntry + 7;

// The extra records of the demo scene with the index, after the scene's visuals.
std::vector<ExtraRecord> DemoSceneExtras(const DemoScene& scene, uint32_t index);

// The game's archive: the root holds one descriptor per demo scene in their order, then the scene controller,
// which enters the start scene first (the title without one); each scene's stream follows, the level's, the
// race's and the visuals' with their pause page, the level's after the streams of its segments (each naming
// the first two as its pair). Throws std::runtime_error for a start that names no demo scene.
archive::ArchiveWriter DemoGameArchive(const DemoScene& scene, const std::string& start = {});

// Reads "scene.txt" of the source folder and writes "Varn5.cd" (the game archive starting on start) and the
// loose files the programs read ("Render.lan", "input.lan", "sound.lan", "registry.reg", "LanguageID.txt")
// into the output folder, which is made when missing. Throws std::runtime_error when the source cannot be
// read, the start names no demo scene or the output cannot be written.
void WriteDemo(const std::filesystem::path& source, const std::filesystem::path& output,
               const std::string& start = {});

} // namespace demo
