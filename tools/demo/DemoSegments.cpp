/*
 * Builds the near and the far segment from one recipe, so the two differ only in their scope id
 * and in the side of the gate their beacon is on. Each has its own copy of the gate, because its
 * trigger refers to it by an entry number of the same image.
 */
#include "tools/demo/DemoSegments.h"

#include "game/world/scenery/OrnamentalRecord.h"
#include "game/world/trigger/TriggerRecord.h"
#include "graphics/transform/TransformationRecord.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/SceneryRecords.h"
#include "tools/archive/TriggerRecords.h"

#include <cmath>

namespace demo {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A segment: the gate, its trigger and the beacon at side (1 the far side, -1 the near one).
DemoSegment Segment(uint16_t scopeId, float side) {
    // 0.75 turns is 270 degrees, so c is about 0 and s is -1: the heading is -y.
    const auto angle = static_cast<float>(kTwoPi * kGateTurns);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // The rotation's y axis along the heading.
    archive::Pose gate;
    gate.position = {kGateX, kGateY, kGroundHeight};
    // The middle column is (c, s, 0), the heading; with these values the matrix is a half turn
    // about z.
    gate.rotation = {s, c, 0, -c, s, 0, 0, 0, 1};
    archive::Pose beacon;
    // The far beacon lands at y = -2280, the near one at y = -1080, both at x = 1500.
    beacon.position = {kGateX + side * kBeaconDistance * c, kGateY + side * kBeaconDistance * s,
                       kGroundHeight + kBeaconHeight};
    archive::Scenery scenery;
    scenery.path = {kBeaconPlaceEntry};
    scenery.visual = {kMeshEntry, 1};

    DemoSegment segment{scopeId, {}};
    // The order must match the header's entries 0 to 3: the trigger looks for the gate at
    // kGateEntry, the beacon for its place at kBeaconPlaceEntry.
    segment.records.push_back({TransformationTypeId, archive::TransformationRecord(gate)});
    segment.records.push_back({static_cast<int16_t>(segment_trigger_record::kClassId),
                               archive::SegmentTriggerRecord({kGateEntry})});
    segment.records.push_back({TransformationTypeId, archive::TransformationRecord(beacon)});
    segment.records.push_back({static_cast<int16_t>(ornamental_fixed_record::kLayout.classId),
                               archive::OrnamentalFixedRecord(scenery)});
    return segment;
}

} // namespace

std::vector<DemoSegment> DemoSegments() {
    return {Segment(kNearSegmentScopeId, -1.0f), Segment(kFarSegmentScopeId, 1.0f)};
}

} // namespace demo
