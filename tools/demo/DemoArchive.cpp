#include "tools/demo/DemoArchive.h"

#include "tools/archive/ScopeRecords.h"

#include <cmath>
#include <stdexcept>

namespace demo {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr char kArchiveName[] = "Varn5.cd";
constexpr const char* kLooseFiles[] = {"Render.lan", "input.lan", "sound.lan", "registry.reg"};

struct Axis {
    int x, y, z;
};

// One face: its outward normal n and two axes u, v with u x v = n.
struct Face {
    Axis n, u, v;
    uint8_t shade; // vertex colour of the face: 248 draws the texels at their own value, 128 at half
};

const Face kFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 216},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, 248},
    {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, 192}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, 192},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 232},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, 160},
};

archive::MeshVertex Turned(double x, double y, double z, double angle, uint8_t u, uint8_t v) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {static_cast<int16_t>(std::lround(c * x - s * y)),
            static_cast<int16_t>(std::lround(s * x + c * y)), static_cast<int16_t>(std::lround(z)), u, v};
}

} // namespace

archive::MeshVisual BoxMesh(const DemoBox& box) {
    const double h = box.halfSize;
    archive::MeshSurface surface;
    surface.kind = 3;
    surface.radius = static_cast<uint16_t>(std::ceil(h * std::sqrt(3.0)));
    surface.textureIds = box.textureIds;
    // Corners of a face counter-clockwise around its normal, with their texture positions.
    const int corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const uint8_t texture[4][2] = {{0, 255}, {255, 255}, {255, 0}, {0, 0}};
    for (uint16_t frame = 0; frame < box.frames; ++frame) {
        const double angle = kTwoPi * frame / box.frames;
        std::vector<archive::MeshVertex> vertices;
        for (const Face& face : kFaces) {
            for (int k = 0; k < 4; ++k) {
                const double a = corner[k][0], b = corner[k][1];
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
        const auto first = static_cast<uint16_t>(4 * f);
        surface.triangles.push_back(
            {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2)});
        surface.triangles.push_back(
            {first, static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)});
        for (int k = 0; k < 4; ++k) {
            colours.push_back({kFaces[f].shade, kFaces[f].shade, kFaces[f].shade});
        }
    }
    surface.colours = {colours};
    archive::MeshVisual mesh;
    mesh.surfaces = {surface};
    mesh.tracks = {{box.frames, box.frames, true, 0}};
    for (uint16_t frame = 0; frame < box.frames; ++frame) {
        mesh.keys.push_back({0, static_cast<int16_t>(frame)});
    }
    return mesh;
}

std::vector<uint32_t> CheckerTexels(const DemoTexture& texture) {
    std::vector<uint32_t> texels;
    for (uint32_t y = 0; y < texture.height; ++y) {
        for (uint32_t x = 0; x < texture.width; ++x) {
            const auto& colour =
                ((x / texture.cell + y / texture.cell) % 2 == 0) ? texture.first : texture.second;
            texels.push_back(archive::Texel(colour[0], colour[1], colour[2], 255));
        }
    }
    return texels;
}

archive::ArchiveWriter DemoArchive(const DemoScene& scene, const std::vector<ExtraRecord>& extras) {
    archive::ScopeImageBuilder root(RootScopeId);
    root.AddRecord(archive::ScopeDescriptorTypeId,
                   archive::ScopeDescriptorRecord(0, 0, kArchiveName, SceneOffset));

    archive::ScopeImageBuilder image(SceneScopeId);
    image.SetSceneHeader({0.0f, 0, 0, {}});
    image.AddRecord(archive::CameraVisualTypeId, archive::CameraVisualRecord(scene.fov, scene.farDistance));
    image.AddRecord(archive::MeshVisualTypeId, archive::MeshVisualRecord(BoxMesh(scene.box)));
    for (const ExtraRecord& extra : extras) {
        image.AddRecord(extra.typeCode, extra.record);
    }
    archive::StreamBuilder sceneStream;
    for (const DemoTexture& texture : scene.textures) {
        sceneStream.AddTexture(texture.id, texture.width, texture.height, CheckerTexels(texture));
    }
    sceneStream.AddScopeImage(image.Build());

    archive::ArchiveWriter writer;
    writer.Place(0, archive::StreamBuilder().AddScopeImage(root.Build()));
    writer.Place(SceneOffset, sceneStream);
    return writer;
}

void WriteDemo(const std::filesystem::path& source, const std::filesystem::path& output) {
    const DemoScene scene = ReadDemoScene(source / "scene.txt");
    std::error_code error;
    std::filesystem::create_directories(output, error);
    if (error) {
        throw std::runtime_error("cannot make " + output.string() + ": " + error.message());
    }
    DemoArchive(scene).WriteFile(output / kArchiveName);
    for (const char* name : kLooseFiles) {
        std::filesystem::copy_file(source / name, output / name,
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            throw std::runtime_error("cannot copy " + std::string(name) + ": " + error.message());
        }
    }
}

} // namespace demo
