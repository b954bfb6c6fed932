/*
 * Assembles the demo's archives from a scene description and writes the finished one to a folder
 * with its loose files. Records refer to each other by their position in a scope image, so the
 * order of the AddRecord calls has to match the entry constants of the header. SceneStream builds
 * a scene's image and puts its textures in front; the root streams hold descriptors that find the
 * scenes by offset. DemoGameArchive therefore places segments and scenes first and the root last,
 * once the offsets are known. WriteDemo drives the whole run.
 */
#include "tools/demo/DemoArchive.h"

#include "core/stream/ArchiveFormat.h"
#include "game/front/menus/MainMenuRecord.h"
#include "game/front/scene/SceneControllerRecord.h"
#include "graphics/mesh/SurfaceRecord.h"
#include "menu/items/MenuItemRecord.h"
#include "menu/screen/MenuScreenRecord.h"
#include "menu/strings/StringTableRecord.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/CharacterRecords.h"
#include "tools/archive/EffectRecords.h"
#include "tools/archive/FrontRecords.h"
#include "tools/archive/MenuRecords.h"
#include "tools/archive/ScopeRecords.h"
#include "tools/archive/SpriteRecords.h"
#include "tools/demo/DemoBoss.h"
#include "tools/demo/DemoEndOfLevel.h"
#include "tools/demo/DemoFolder.h"
#include "tools/demo/DemoFrontMenus.h"
#include "tools/demo/DemoLevel.h"
#include "tools/demo/DemoMenuPage.h"
#include "tools/demo/DemoMovie.h"
#include "tools/demo/DemoMusic.h"
#include "tools/demo/DemoPickUps.h"
#include "tools/demo/DemoRace.h"
#include "tools/demo/DemoSegments.h"
#include "tools/demo/DemoSelect.h"
#include "tools/demo/DemoTitle.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace demo {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr char kArchiveName[] = "Varn5.cd";
constexpr const char* kLooseFiles[] = {"Render.lan", "input.lan", "sound.lan", "registry.reg",
                                       "LanguageID.txt"};

struct Axis {
    int x, y, z;
};

// One face: its outward normal n and two axes u, v with u x v = n.
struct Face {
    Axis n, u, v;
    uint8_t shade; // vertex colour of the face: 248 draws the texels at their own value, 128 at half
};

// The order of the faces fixes the vertex numbers: face f owns vertices 4f to 4f + 3, and BoxMesh
// lays out positions, triangles and colours by that rule. For the first face u x v is (0, 1, 0) x
// (0, 0, 1) = (1, 0, 0), its normal; a new u or v must keep this or the winding flips.
const Face kFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 216},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, 248},
    {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, 192}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, 192},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 232},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, 160},
};

// Rotates the point around the z axis and rounds it to whole units. The results have to fit
// int16_t; a box corner reaches up to halfSize times the square root of 2 in x and y after the
// turn.
archive::MeshVertex Turned(double x, double y, double z, double angle, uint8_t u, uint8_t v) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {static_cast<int16_t>(std::lround(c * x - s * y)),
            static_cast<int16_t>(std::lround(s * x + c * y)), static_cast<int16_t>(std::lround(z)), u, v};
}

// Gives the first texture with the id as a reference into the scene, so the scene must outlive it.
// An unknown id throws, which stops the build before a record can name a texture that the scene
// lacks.
const DemoTexture& FindTexture(const DemoScene& scene, uint32_t textureId) {
    for (const DemoTexture& texture : scene.textures) {
        if (texture.id == textureId) {
            return texture;
        }
    }
    throw std::runtime_error("scene: no texture " + std::to_string(textureId));
}

// A one-frame sprite of a texture of the scene at the texture's size (at most 255 texels a side).
archive::RecordBuilder TextureSprite(const DemoScene& scene, uint32_t textureId) {
    const DemoTexture& texture = FindTexture(scene, textureId);
    // The frame's sides are single bytes, hence the clamp before the cast: a texture 256 texels
    // wide gives 255, where the bare cast would give 0.
    return archive::SpriteRecord(
        0, {{static_cast<uint16_t>(texture.id), static_cast<uint8_t>(std::min<uint16_t>(texture.width, 255)),
             static_cast<uint8_t>(std::min<uint16_t>(texture.height, 255))}});
}

// Frames for codes 0 to 127, all of the font's texture.
archive::RecordBuilder FontSprite(const DemoFont& font) {
    // The vector has a frame for each code so that a character code can index it directly. Frames
    // start with no size, and the printable codes 33 to 126 then get the glyph size; the space
    // (32) and the control codes stay empty.
    std::vector<archive::SpriteFrameData> frames(128, {static_cast<uint16_t>(font.textureId), 0, 0});
    for (size_t code = 33; code < 127; ++code) {
        frames[code].width = font.glyphWidth;
        frames[code].height = font.glyphHeight;
    }
    return archive::SpriteRecord(0, frames);
}

archive::RecordBuilder ParticleEmitter(const DemoEmitter& emitter) {
    archive::EmitterData data;
    // These entries are fixed positions in the scene's image, so the emitter fits an image whose
    // particle sprite and environment sit where SceneStream adds them.
    data.sprite = {kParticleSpriteEntry};
    data.target = {kEnviromentEntry};
    // Start and end share one value, here and for the size below, so a particle's colour and size
    // do not change over its life.
    data.startColour = data.endColour = emitter.colour;
    data.rate = emitter.rate;
    data.maxElevation = 0.0625f;
    data.lifetimeBase = emitter.lifetime;
    data.speedBase = emitter.speed;
    data.startSize = data.endSize = emitter.size;
    return archive::EmitterRecord(data);
}

archive::RecordBuilder CharacterVisual(const DemoCharacter& character) {
    archive::PartSetData set;
    set.flags = 1;
    set.duration = character.duration;
    // The single part pairs the path transformation with the box's mesh, both by their fixed
    // entries in the scene's image.
    set.parts = {{{kPathEntry}, {kMeshEntry}, 0, 0, std::nullopt}};
    return archive::CharacterVisualRecord({1, 0, 0.0f, {set}});
}

} // namespace

// Bakes the turn of the box into vertex frames: the positions are computed anew for each frame,
// while triangles and colours are built once, since the vertex order is the same in each frame.
archive::MeshVisual BoxMesh(const DemoBox& box) {
    const double h = box.halfSize;
    archive::MeshSurface surface;
    surface.kind = 3;
    surface.flags = SurfaceBlendModeFlags(BlendMode::Opaque);
    // The distance from the centre to a corner is h times the square root of 3, the same at any
    // angle. Rounding up keeps the corners inside: h = 10 gives 17.32, stored as 18.
    surface.radius = static_cast<uint16_t>(std::ceil(h * std::sqrt(3.0)));
    surface.textureIds = box.textureIds;
    // Corners of a face counter-clockwise around its normal, with their texture positions.
    const int corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // The second coordinate runs against v: the lower corners (v = -1) get 255 and the upper ones
    // 0, so the texture's first row lies at the +v edge of the face.
    const uint8_t texture[4][2] = {{0, 255}, {255, 255}, {255, 0}, {0, 0}};
    for (uint16_t frame = 0; frame < box.frames; ++frame) {
        // The last frame stops one step short of the full turn, because the looping track
        // continues with frame 0. With 8 frames the steps are 45 degrees and the last one is at
        // 315.
        const double angle = kTwoPi * frame / box.frames;
        std::vector<archive::MeshVertex> vertices;
        for (const Face& face : kFaces) {
            for (int k = 0; k < 4; ++k) {
                const double a = corner[k][0], b = corner[k][1];
                // A corner is h * (n + a * u + b * v), turned afterwards. The first corner of the
                // first face has a = b = -1 and lies at (h, -h, -h) before the turn.
                vertices.push_back(Turned(h * (face.n.x + a * face.u.x + b * face.v.x),
                                          h * (face.n.y + a * face.u.y + b * face.v.y),
                                          h * (face.n.z + a * face.u.z + b * face.v.z), angle, texture[k][0],
                                          texture[k][1]));
            }
        }
        surface.frames.push_back(vertices);
    }
    std::vector<archive::MeshColour> colours;
    for (size_t f = 0; f < 6; ++f) {
        // Both triangles start at the face's first corner and share the diagonal to its third.
        // Face 2 has first = 8 and gives (8, 9, 10) and (8, 10, 11), which keeps the corners'
        // counter-clockwise order.
        const auto first = static_cast<uint16_t>(4 * f);
        surface.triangles.push_back(
            {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2)});
        surface.triangles.push_back(
            {first, static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)});
        // One colour per vertex, so the shade is repeated for the four corners in the order in
        // which the vertices were pushed.
        for (int k = 0; k < 4; ++k) {
            colours.push_back({kFaces[f].shade, kFaces[f].shade, kFaces[f].shade});
        }
    }
    surface.colours = {colours};
    archive::MeshVisual mesh;
    mesh.surfaces = {surface};
    mesh.tracks = {{box.frames, box.frames, true, 0}};
    // Key i names vertex frame i, so the number of keys equals the length given to the track
    // above.
    for (uint16_t frame = 0; frame < box.frames; ++frame) {
        mesh.keys.push_back({0, static_cast<int16_t>(frame)});
    }
    return mesh;
}

std::vector<uint32_t> CheckerTexels(const DemoTexture& texture) {
    std::vector<uint32_t> texels;
    for (uint32_t y = 0; y < texture.height; ++y) {
        for (uint32_t x = 0; x < texture.width; ++x) {
            // The parity of the cell's column plus its row picks the colour. With cells of 8
            // texels, (9, 3) lies in column 1, row 0; the sum 1 is odd and gives the second
            // colour. The cell size must not be 0, as it divides both coordinates.
            const auto& colour =
                ((x / texture.cell + y / texture.cell) % 2 == 0) ? texture.first : texture.second;
            texels.push_back(archive::Texel(colour[0], colour[1], colour[2], 255));
        }
    }
    return texels;
}

namespace {

// Where a pause page lies in its image and whom its items tell.
struct PausePage {
    // The entry of its first record.
    uint16_t first = 0;
    bool openOnLoad = true;
    std::optional<archive::Reference> listener;
};

// Turns an entry counted from the page's start into one counted from the image's start. In a page
// that starts at entry 12, the font (1) becomes 13; using the page constants without this would
// point at records in front of the page.
archive::Reference PauseEntry(const PausePage& page, uint16_t entry) {
    return {static_cast<uint16_t>(page.first + entry)};
}

archive::NavigatableFields PauseItem(const PausePage& page, int32_t id, int32_t x, int32_t y) {
    archive::NavigatableFields item;
    item.item.id = id;
    item.item.x = x;
    item.item.y = y;
    item.promptMask = 0x30;
    item.promptFont = PauseEntry(page, kPauseFontEntry);
    item.promptStrings = PauseEntry(page, kPauseLocalizedEntry);
    // A page without a listener, like the one in the demo archive's root, leaves the list empty,
    // so its items have nobody to tell.
    if (page.listener) {
        item.listeners = {*page.listener};
    }
    return item;
}

archive::RecordBuilder PauseText(const PausePage& page, const archive::NavigatableFields& item,
                                 int32_t stringIndex) {
    archive::MenuTextFields text;
    text.stringIndex = stringIndex;
    text.font = PauseEntry(page, kPauseFontEntry);
    text.strings = PauseEntry(page, kPauseLocalizedEntry);
    // The blink is copied from the item's focus at this moment, so the caller has to set focused
    // before it calls this.
    text.blink = item.item.focused;
    return archive::MenuTextRecord(item, text);
}

// Adds nine records in the order of the kPause entries, and the image must already hold exactly
// page.first records. Inserting or moving a record here shifts the later ones and needs the same
// change in the header's constants.
void AddPausePage(archive::ScopeImageBuilder& image, const DemoScene& scene, const PausePage& page) {
    image.AddRecord(SpriteTypeId, FontSprite(scene.font));
    image.AddRecord(FontTypeId, archive::FontRecord(PauseEntry(page, kPauseFontSpriteEntry),
                                                    scene.font.glyphHeight, scene.font.glyphHeight / 4));
    // Menu texts pick their string by its position in this list: 1 is "Resume" and 4 is "Next
    // scene", the numbers passed to PauseText below.
    image.AddRecord(StringTableTypeId,
                    archive::StringTableRecord({"Paused", "Resume", "Select", "Back", "Next scene"}));
    image.AddRecord(LocalizedStringTableTypeId,
                    archive::LocalizedStringTableRecord(0, {PauseEntry(page, kPauseStringsEntry)}));
    archive::MenuScreenFields screen;
    screen.width = 4000;
    screen.height = 3000;
    screen.openOnLoad = page.openOnLoad ? 1 : 0;
    // The screen names items that are added after it. This works because a reference is just an
    // entry number, so it can be computed before its record exists.
    screen.items = {PauseEntry(page, kPauseTextEntry), PauseEntry(page, kPauseSpriteItemEntry),
                    PauseEntry(page, kPauseNextTextEntry)};
    image.AddRecord(MenuScreenTypeId, archive::MenuScreenRecord(screen));

    // The neighbours form a vertical chain without wrapping: text, sprite item, next scene. Each
    // link down has its link up in the other item, and both sides must change together when an
    // item is added.
    archive::NavigatableFields text = PauseItem(page, kPauseResumeItem, 1700, 1200);
    text.item.focused = 1;
    text.neighbours[NavDown] = PauseEntry(page, kPauseSpriteItemEntry);
    image.AddRecord(MenuTextTypeId, PauseText(page, text, 1));
    // This sprite is what the sprite item draws, not an item itself; it takes the entry between
    // the two and is therefore missing from the screen's list.
    image.AddRecord(SpriteTypeId, TextureSprite(scene, scene.sprite.textureId));

    archive::NavigatableFields sprite = PauseItem(page, kPauseSpriteItem, 1900, 1600);
    sprite.neighbours[NavUp] = PauseEntry(page, kPauseTextEntry);
    sprite.neighbours[NavDown] = PauseEntry(page, kPauseNextTextEntry);
    archive::MenuSpriteFields spriteFields;
    spriteFields.sprite = PauseEntry(page, kPauseSpriteEntry);
    spriteFields.frameCount = 1;
    spriteFields.strings = PauseEntry(page, kPauseLocalizedEntry);
    image.AddRecord(MenuSpriteTypeId, archive::MenuSpriteRecord(sprite, spriteFields));

    archive::NavigatableFields next = PauseItem(page, kPauseNextSceneItem, 1500, 2000);
    next.neighbours[NavUp] = PauseEntry(page, kPauseSpriteItemEntry);
    image.AddRecord(MenuTextTypeId, PauseText(page, next, 4));
}

// A scene's stream: the visuals, the extras and, when the scene has one, its pause page with the in-game
// menu that opens it on the start button and leaves for the scene given; its segment buffer holds all its
// segments.
archive::StreamBuilder SceneStream(const DemoScene& scene, const std::vector<ExtraRecord>& extras,
                                   std::optional<uint32_t> leaveScene = std::nullopt,
                                   const std::vector<archive::SceneSegment>& segments = {}) {
    uint32_t bufferSize = 0;
    for (const archive::SceneSegment& segment : segments) {
        // A segment's chunk size includes its chunk header, which takes no room in the buffer, so
        // it is subtracted for each segment. Without segments the size stays 0.
        bufferSize += segment.chunkSize - kChunkHeaderSize;
    }
    archive::ScopeImageBuilder image(SceneScopeId);
    image.SetSceneHeader({0.0f, bufferSize, 0, segments});
    // From here to the character visual the records land on entries 0 to 11, from kCameraEntry to
    // kCharacterEntry. The extras follow from entry 12, and their own references count on that.
    image.AddRecord(CameraVisualTypeId, archive::CameraVisualRecord(scene.fov, scene.farDistance));
    image.AddRecord(MeshVisualTypeId, archive::MeshVisualRecord(BoxMesh(scene.box)));
    image.AddRecord(SpriteTypeId, FontSprite(scene.font));
    image.AddRecord(FontTypeId, archive::FontRecord({kFontSpriteEntry}, scene.font.glyphHeight,
                                                    scene.font.glyphHeight / 4));
    image.AddRecord(SpriteTypeId, TextureSprite(scene, scene.sprite.textureId));
    image.AddRecord(SpriteTypeId, TextureSprite(scene, scene.billboard.textureId));
    image.AddRecord(BillBoardTypeId,
                    archive::BillBoardRecord({kBillBoardSpriteEntry}, 0.0f, scene.billboard.widthFactor,
                                             scene.billboard.heightFactor));
    image.AddRecord(SpriteTypeId, TextureSprite(scene, scene.emitter.textureId));
    image.AddRecord(FXEnviromentTypeId,
                    archive::EnviromentRecord({scene.emitter.poolSize, 0.0f, 0.0f, false, 1}));
    image.AddRecord(EmitterTypeId, ParticleEmitter(scene.emitter));
    image.AddRecord(TransformPosTypeId, archive::TransformPosRecord({}, {scene.character.path, false}));
    image.AddRecord(CharacterVisualTypeId, CharacterVisual(scene.character));
    for (const ExtraRecord& extra : extras) {
        image.AddRecord(extra.typeCode, extra.record);
    }
    if (leaveScene) {
        PausePage page;
        // The page starts behind the extras: with 5 of them, 11 + 1 + 5 = 17, which puts the
        // in-game menu at entry 26.
        page.first = static_cast<uint16_t>(kCharacterEntry + 1 + extras.size());
        page.openOnLoad = false;
        // The listener is the in-game menu, which does not exist yet. Its record has to be added
        // directly after the page so that it lands on kPauseMenuEntry.
        page.listener = PauseEntry(page, kPauseMenuEntry);
        AddPausePage(image, scene, page);
        archive::IngameMenuData menu;
        menu.pauseScreen = PauseEntry(page, kPauseScreenEntry);
        // The scene controller is a record of the root and not of this image, so the reference
        // carries a second value besides the entry and is not shifted by PauseEntry.
        menu.sceneController = archive::Reference{kSceneControllerEntry, 1};
        menu.leaveScene = *leaveScene;
        image.AddRecord(static_cast<int16_t>(ingame_menu_record::kClassId), archive::IngameMenuRecord(menu));
    }
    archive::StreamBuilder sceneStream;
    for (const DemoTexture& texture : scene.textures) {
        sceneStream.AddTexture(texture.id, texture.width, texture.height, CheckerTexels(texture));
    }
    sceneStream.AddScopeImage(image.Build());
    return sceneStream;
}

// Builds a segment's image around the given header. PlaceSegments calls it twice per segment,
// first to measure and then to write, so equal records must give an equal size.
archive::Bytes SegmentImage(const DemoSegment& segment, archive::SegmentHeader header) {
    archive::ScopeImageBuilder image(segment.scopeId);
    image.SetSegmentHeader(header);
    for (const ExtraRecord& record : segment.records) {
        image.AddRecord(record.typeCode, record.record);
    }
    return image.Build();
}

// Places the segments' streams one after the other from offset on, which it moves past them; each names the
// first two segments as its pair. Gives the scene header's segment table.
std::vector<archive::SceneSegment> PlaceSegments(archive::ArchiveWriter& writer,
                                                 const std::vector<DemoSegment>& segments, uint32_t& offset) {
    // The header's words change no sizes: the table comes from images with empty headers.
    std::vector<archive::SceneSegment> table;
    for (const DemoSegment& segment : segments) {
        const archive::Bytes image = SegmentImage(segment, {});
        // A segment's id is the offset of its stream, which is why the second loop can place each
        // stream at table[index].id. The offset advances by whole sectors.
        table.push_back({offset, archive::ScopeImageBuilder::ChunkSizeOf(image)});
        offset += archive::StreamBuilder().AddScopeImage(image).GetSectorCount() * kSectorSize;
    }
    // The pair can be filled in after the first loop, when the ids are known. A missing segment is
    // given as 0, which is no segment's id because the caller's offsets start at kSceneOffset.
    const archive::SegmentHeader pair{table.empty() ? 0 : table[0].id, table.size() < 2 ? 0 : table[1].id};
    for (size_t index = 0; index < segments.size(); ++index) {
        writer.Place(table[index].id,
                     archive::StreamBuilder().AddScopeImage(SegmentImage(segments[index], pair)));
    }
    return table;
}

// The demo archive's root: the pause page, then the scene's descriptor; the page's textures come with it.
archive::StreamBuilder PauseRootStream(const DemoScene& scene) {
    archive::ScopeImageBuilder root(RootScopeId);
    // A default page starts at entry 0, opens on load and has no listener. It fills entries 0 to
    // 8, so the descriptor added next becomes kStartSceneDescriptorEntry.
    AddPausePage(root, scene, PausePage{});
    root.AddRecord(ScopeDescriptorTypeId, archive::ScopeDescriptorRecord(0, 0, kArchiveName, kSceneOffset));
    archive::StreamBuilder rootStream;
    for (uint32_t textureId : {scene.font.textureId, scene.sprite.textureId}) {
        const DemoTexture& texture = FindTexture(scene, textureId);
        rootStream.AddTexture(texture.id, texture.width, texture.height, CheckerTexels(texture));
    }
    rootStream.AddScopeImage(root.Build());
    return rootStream;
}

// The between-scenes screen of the game's root, from its first entry on: the font and its sprite, the texts
// and the screen with its one line.
std::vector<ExtraRecord> BetweenScenesScreen(const DemoScene& scene, uint16_t first,
                                             archive::Reference& screen) {
    std::vector<ExtraRecord> records;
    // The list numbers its records from first, so the references it returns hold in the root's
    // image, provided the caller adds the records there without a gap from that entry on. The
    // screen's own reference goes back through the last parameter.
    ExtraList list(records, first);
    const archive::Reference fontSprite = list.Add(SpriteTypeId, FontSprite(scene.font));
    const archive::Reference font = list.Add(
        FontTypeId, archive::FontRecord(fontSprite, scene.font.glyphHeight, scene.font.glyphHeight / 4));
    const archive::Reference strings = AddMenuStrings(list, {"Loading"}, {"Bitte warten"});
    screen = AddMenuPage(list, strings, {{std::nullopt, 0}}, 1400, font).screen;
    return records;
}

// The game's root: one descriptor per scene stream, the scene controller over them, then its between-scenes
// screen; the font's texture comes with it.
archive::StreamBuilder GameRootStream(const DemoScene& scene, const std::vector<uint32_t>& sceneOffsets,
                                      archive::SceneControllerData controller) {
    archive::ScopeImageBuilder root(RootScopeId);
    // The descriptors take the entries from 0 on, and the controller must come right behind them:
    // the seven demo scenes fill 0 to 6 and leave 7 for kSceneControllerEntry. A different number
    // of offsets would move the controller away from the entry that the scenes' menus name.
    for (uint32_t offset : sceneOffsets) {
        controller.scenes.push_back({root.AddRecord(
            ScopeDescriptorTypeId, archive::ScopeDescriptorRecord(0, 0, kArchiveName, offset))});
    }
    archive::Reference screen;
    // The screen's records are made before the controller, which needs the reference to the
    // screen, but they are added after it. They are numbered from entry 8 for that reason.
    const std::vector<ExtraRecord> screenRecords =
        BetweenScenesScreen(scene, static_cast<uint16_t>(kSceneControllerEntry + 1), screen);
    // The entry is also published as a constant, 7 + 7 = 14, so a change in the number of records
    // in front of the screen stops the build here.
    if (screen.index != kBetweenScenesScreenEntry) {
        throw std::logic_error("root: the between-scenes screen is not where its entry is named");
    }
    controller.betweenScenesScreen = screen;
    root.AddRecord(static_cast<int16_t>(scene_controller_record::kClassId),
                   archive::SceneControllerRecord(controller));
    for (const ExtraRecord& record : screenRecords) {
        root.AddRecord(record.typeCode, record.record);
    }
    archive::StreamBuilder rootStream;
    const DemoTexture& texture = FindTexture(scene, scene.font.textureId);
    rootStream.AddTexture(texture.id, texture.width, texture.height, CheckerTexels(texture));
    rootStream.AddScopeImage(root.Build());
    return rootStream;
}

} // namespace

archive::ArchiveWriter DemoArchive(const DemoScene& scene, const std::vector<ExtraRecord>& extras) {
    archive::ArchiveWriter writer;
    // The root's stream has to end before kSceneOffset, where the scene begins. The pause page
    // sits in this root, so the scene is built without one of its own.
    writer.Place(0, PauseRootStream(scene));
    writer.Place(kSceneOffset, SceneStream(scene, extras));
    return writer;
}

std::vector<ExtraRecord> DemoSceneExtras(const DemoScene& scene, uint32_t index) {
    switch (index) {
    case kTitleScene:
        return DemoTitle();
    case kMenuScene:
        return DemoFrontMenus(scene);
    case kMovieScene:
        return DemoMovie();
    case kLevelScene: {
        std::vector<ExtraRecord> level = DemoLevel(scene);
        ExtraList list(level);
        // The end-of-level records are appended to the level's own. The boss's records refer to
        // the menu by a constant entry, so adding or removing a level record without updating that
        // constant throws here.
        if (AddEndOfLevel(list, {kScorePanelEntry}, kPickUpCount, 0).index != kLevelEndOfLevelEntry) {
            throw std::logic_error("level: the end-of-level menu is not where the boss's death looks for it");
        }
        return level;
    }
    case kRaceScene:
        return DemoRace(scene);
    case kSelectScene:
        return DemoSelect();
    // The visuals scene ends here, since it has nothing beyond the common records, and so does an
    // index that belongs to no scene.
    default:
        return {};
    }
}

archive::ArchiveWriter DemoGameArchive(const DemoScene& scene, const std::string& start) {
    uint32_t first = kTitleScene;
    if (!start.empty()) {
        // The position of the name in the table is the scene's index: "race" gives 4. The
        // comparison is by text, and it is exact, so case matters.
        const auto* found = std::find(std::begin(kDemoSceneNames), std::end(kDemoSceneNames), start);
        if (found == std::end(kDemoSceneNames)) {
            throw std::runtime_error("no demo scene " + start);
        }
        first = static_cast<uint32_t>(found - std::begin(kDemoSceneNames));
    }
    constexpr auto kSceneCount = static_cast<uint32_t>(std::size(kDemoSceneNames));
    archive::ArchiveWriter writer;
    std::vector<uint32_t> offsets;
    uint32_t offset = kSceneOffset;
    for (uint32_t index = 0; index < kSceneCount; ++index) {
        const bool paused = index == kLevelScene || index == kRaceScene || index == kVisualsScene;
        // PlaceSegments moves offset past the segments it writes, so the scene's stream below goes
        // behind them and the offset recorded for the descriptor is the moved one. For a scene
        // without segments the table is empty and offset stays as it was.
        const std::vector<archive::SceneSegment> table =
            PlaceSegments(writer, index == kLevelScene ? DemoSegments() : std::vector<DemoSegment>{}, offset);
        writer.Place(offset,
                     SceneStream(scene, DemoSceneExtras(scene, index),
                                 paused ? std::optional<uint32_t>((index + 1) % kSceneCount) : std::nullopt,
                                 table));
        offsets.push_back(offset);
        offset = writer.GetNextOffset();
    }
    archive::SceneControllerData controller;
    controller.currentScene = first;
    // The flags and the track names run parallel to the scenes, one each in the same order. The
    // level and the race get flag 1, the others 0.
    for (uint32_t index = 0; index < kSceneCount; ++index) {
        controller.levelFlags.push_back(index == kLevelScene || index == kRaceScene ? 1 : 0);
    }
    for (const char* name : kDemoSceneNames) {
        controller.trackNames.push_back(DemoTrackName(name));
    }
    // The root lies at offset 0 but is built last, because its descriptors need the offsets
    // collected above. It has to fit below kSceneOffset.
    writer.Place(0, GameRootStream(scene, offsets, controller));
    return writer;
}

void WriteDemo(const std::filesystem::path& source, const std::filesystem::path& output,
               const std::string& start) {
    // The scene is read and the archive built in memory before the folder is made, so an
    // unreadable scene or an unknown start name throws without touching the output.
    const DemoScene scene = ReadDemoScene(source / "scene.txt");
    const archive::ArchiveWriter archive = DemoGameArchive(scene, start);
    MakeFolder(output);
    std::error_code error;
    archive.WriteFile(output / kArchiveName);
    WriteDemoMovie(output);
    WriteDemoMusic(output);
    for (const char* name : kLooseFiles) {
        // The overload with an error code lets the failure be reported with the file's name.
        // Existing files are replaced, so the demo can be written again into the same folder; a
        // failure leaves the files written before it in place.
        std::filesystem::copy_file(source / name, output / name,
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            throw std::runtime_error("cannot copy " + std::string(name) + ": " + error.message());
        }
    }
}

} // namespace demo
