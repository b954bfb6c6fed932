#pragma once

#include "tools/archive/CharacterRecords.h"
#include "tools/archive/GroundSurfaceRecords.h"
#include "tools/archive/RecordBuilder.h"

#include <array>
#include <cstdint>

// Record builders of the ornamental scenery (10402-10405), the platforms (10406-10409), the slide-out
// bridge (10411), the jump pad (10412) and the ground segment (10400).
namespace archive {

// The ornamental fields; each class writes those its record has.
struct Scenery {
    Reference path;       // a transformation, required
    Reference visibility; // an animated bool; index 0 with levels 0 = always visible
    Reference visual;     // index 0 with levels 0 = nothing is drawn
    float animationSeconds = 0.0f;
    float pathSeconds = 0.0f;
    int32_t windowStart = 0;
    int32_t windowEnd = 1000;
    uint32_t owner = 0; // nonzero: an owned ornament (10402 and the classes built on it)
    float mass = 1.0f;
    float damping = 0.0f;
};

struct PlatformBoxData {
    int32_t kind = 0; // 0 axis-aligned, 1 oriented
    std::array<float, 3> min{};
    std::array<float, 3> max{};
    GroundSurfaceData surface;
    bool carryOverWrap = false;
};

struct Bridge {
    int32_t segments = 1;
    float slideOutSeconds = 1.0f;
    float slideInSeconds = 1.0f;
    float partlyOutWait = 2.0f;
    float allOutWait = 4.0f;
    Reference slideOutSound; // sample descriptors; index 0 with levels 0 = none
    Reference endSound;
    Reference slideInSound;
    // (partly-out wait, all-out wait) by difficulty; a first value of 0 keeps the waits above.
    std::array<std::array<float, 2>, 3> difficultyWaits{};
};

RecordBuilder OrnamentalRecord(const Scenery& scenery);
RecordBuilder OrnamentalFixedRecord(const Scenery& scenery);
RecordBuilder OrnamentalStaticRecord(const Scenery& scenery);
RecordBuilder OrnamentalStaticVisualRecord(const Scenery& scenery);

RecordBuilder PlatformRecord(const Scenery& scenery, const PlatformBoxData& box);
RecordBuilder PlatformFixedRecord(const Scenery& scenery, const PlatformBoxData& box);
RecordBuilder PlatformStaticRecord(const Scenery& scenery, const PlatformBoxData& box);
RecordBuilder PlatformStaticVisualRecord(const Scenery& scenery, const PlatformBoxData& box);

// One segment's box; its length is its y extent.
RecordBuilder SlideOutBridgeRecord(const Scenery& scenery, const PlatformBoxData& segment,
                                   const Bridge& bridge);

// A fixed ornament whose visual is a mesh with a collision quadtree, every surface walkable.
RecordBuilder GroundSegmentRecord(const Scenery& scenery, const GroundSurfaceData& surface);

struct JumpPad {
    Reference pose;          // a transformation
    CharacterData character; // four part sets (idle, charging, charged, launching) of two parts with boxes
    uint32_t solidCategory = 0x4000;
    uint32_t solidCollideMask = 0xFFFFFFFF;
    int32_t windowStart = 0;
    int32_t windowEnd = 1000;
    float launchSpeed = 1000.0f;
    Reference chargeSound; // sample descriptors; index 0 with levels 0 = none
    Reference launchSound;
};
RecordBuilder JumpPadRecord(const JumpPad& pad);

} // namespace archive
