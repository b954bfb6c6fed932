/*
 * Builds the records of ornaments, platforms, the slide-out bridge, ground segments and jump pads.
 * Ornament writes the part shared by all but the jump pad, driven by a layout that says where each
 * field lies. Platform appends a box and a surface to that part, and the bridge then sets its own
 * fields in the platform record. The order matters throughout: each step relies on the record
 * having exactly the size the previous one left.
 */
#include "tools/archive/SceneryRecords.h"

#include "game/world/actor/ClientInfoRecord.h"
#include "game/world/ground/GroundSegmentRecord.h"
#include "game/world/platform/JumpPadRecord.h"
#include "game/world/platform/PlatformRecord.h"
#include "game/world/platform/SlideOutBridgeRecord.h"
#include "game/world/scenery/OrnamentalRecord.h"
#include "tools/archive/GameActorRecords.h"

#include <bit>

namespace archive {

namespace {

void SetF32(RecordBuilder& record, size_t position, float value) {
    record.SetU32(position, std::bit_cast<uint32_t>(value));
}

// Ends with the record exactly layout.size bytes long, which Platform and GroundSegmentRecord rely
// on when they append behind it.
RecordBuilder Ornament(const OrnamentalLayout& layout, const Scenery& scenery) {
    RecordBuilder record;
    ActorHeader(record, scenery.owner);
    // Tops up what the header left. The difference is unsigned, so a header longer than the layout
    // would wrap to a huge count.
    record.Zeros(layout.size - record.GetSize());
    record.SetU32(layout.pathOffset, scenery.path.Encode());
    // An offset of 0 means this layout has no such field. Writing anyway would overwrite the start
    // of the record, where the actor header begins. The two ramp offsets below follow the same
    // rule.
    if (layout.visibilityOffset != 0) {
        record.SetU32(layout.visibilityOffset, scenery.visibility.Encode());
    }
    record.SetU32(layout.visualOffset, scenery.visual.Encode());
    if (layout.animationRampOffset != 0) {
        SetF32(record, layout.animationRampOffset, scenery.animationSeconds);
    }
    if (layout.pathRampOffset != 0) {
        SetF32(record, layout.pathRampOffset, scenery.pathSeconds);
    }
    record.SetU32(layout.clientInfoOffset + client_info_record::kWindowStartOffset,
                  static_cast<uint32_t>(scenery.windowStart));
    record.SetU32(layout.clientInfoOffset + client_info_record::kWindowEndOffset,
                  static_cast<uint32_t>(scenery.windowEnd));
    // Mass and damping have fixed offsets of the ornamental layout instead of entries in
    // OrnamentalLayout, so the class id decides whether they may be written.
    if (layout.classId == ornamental_record::kLayout.classId) {
        SetF32(record, ornamental_record::kMassOffset, scenery.mass);
        SetF32(record, ornamental_record::kDampingOffset, scenery.damping);
    }
    return record;
}

// Appends kind, box corners and surface behind the ornament part, with zeros filling the gaps.
// Each gap is an unsigned difference, so the data before it must not run past surfaceOffset or the
// final size.
RecordBuilder Platform(const PlatformLayout& layout, const Scenery& scenery, const PlatformBoxData& box) {
    RecordBuilder record = Ornament(layout.ornament, scenery);
    record.I32(box.kind);
    // All values of the minimum corner come first, then all of the maximum corner.
    for (const auto& corner : {box.min, box.max}) {
        for (float value : corner) {
            record.F32(value);
        }
    }
    record.Zeros(layout.surfaceOffset - record.GetSize());
    AppendGroundSurface(record, box.surface);
    record.Zeros(layout.size - record.GetSize());
    // Set last because the field's bytes may not exist until the record has been filled to its
    // full size. An offset of 0 again means that the layout lacks it.
    if (layout.carryOverWrapOffset != 0) {
        record.SetU32(layout.carryOverWrapOffset, box.carryOverWrap ? 1 : 0);
    }
    return record;
}

} // namespace

RecordBuilder OrnamentalRecord(const Scenery& scenery) {
    return Ornament(ornamental_record::kLayout, scenery);
}

RecordBuilder OrnamentalFixedRecord(const Scenery& scenery) {
    return Ornament(ornamental_fixed_record::kLayout, scenery);
}

RecordBuilder OrnamentalStaticRecord(const Scenery& scenery) {
    return Ornament(ornamental_static_record::kLayout, scenery);
}

RecordBuilder OrnamentalStaticVisualRecord(const Scenery& scenery) {
    return Ornament(ornamental_static_visual_record::kLayout, scenery);
}

RecordBuilder PlatformRecord(const Scenery& scenery, const PlatformBoxData& box) {
    return Platform(platform_record::kLayout, scenery, box);
}

RecordBuilder PlatformFixedRecord(const Scenery& scenery, const PlatformBoxData& box) {
    return Platform(platform_fixed_record::kLayout, scenery, box);
}

RecordBuilder PlatformStaticRecord(const Scenery& scenery, const PlatformBoxData& box) {
    return Platform(platform_static_record::kLayout, scenery, box);
}

RecordBuilder PlatformStaticVisualRecord(const Scenery& scenery, const PlatformBoxData& box) {
    return Platform(platform_static_visual_record::kLayout, scenery, box);
}

// The box describes a segment of the bridge, and the number of segments is stored separately.
// Platform has already sized the record, so everything here overwrites existing bytes.
RecordBuilder SlideOutBridgeRecord(const Scenery& scenery, const PlatformBoxData& segment,
                                   const Bridge& bridge) {
    namespace layout = slide_out_bridge_record;
    RecordBuilder record = Platform(layout::kLayout, scenery, segment);
    record.SetU32(layout::kSegmentCountOffset, static_cast<uint32_t>(bridge.segments));
    SetF32(record, layout::kSlideOutTimeOffset, bridge.slideOutSeconds);
    SetF32(record, layout::kSlideInTimeOffset, bridge.slideInSeconds);
    SetF32(record, layout::kPartlyOutWaitOffset, bridge.partlyOutWait);
    SetF32(record, layout::kAllOutWaitOffset, bridge.allOutWait);
    record.SetU32(layout::kSlideOutSoundOffset, bridge.slideOutSound.Encode());
    record.SetU32(layout::kEndSoundOffset, bridge.endSound.Encode());
    record.SetU32(layout::kSlideInSoundOffset, bridge.slideInSound.Encode());
    // Each entry is a pair of floats, 8 bytes in all: entry 1 takes the bytes at 8 and 12 after
    // kDifficultyWaitsOffset.
    for (size_t i = 0; i < bridge.difficultyWaits.size(); ++i) {
        SetF32(record, layout::kDifficultyWaitsOffset + i * 8, bridge.difficultyWaits[i][0]);
        SetF32(record, layout::kDifficultyWaitsOffset + i * 8 + 4, bridge.difficultyWaits[i][1]);
    }
    return record;
}

// Starts from the fixed ornament layout, so mass and damping from the scenery are not stored.
RecordBuilder GroundSegmentRecord(const Scenery& scenery, const GroundSurfaceData& surface) {
    namespace layout = ground_segment_record;
    RecordBuilder record = Ornament(ornamental_fixed_record::kLayout, scenery);
    // The same surface is written kSurfaceCount times, one copy behind the other, so the copies
    // cannot differ.
    for (size_t i = 0; i < layout::kSurfaceCount; ++i) {
        AppendGroundSurface(record, surface);
    }
    record.Zeros(layout::kSize - record.GetSize());
    return record;
}

RecordBuilder JumpPadRecord(const JumpPad& pad) {
    namespace layout = jump_pad_record;
    RecordBuilder record;
    ActorHeader(record);
    record.Zeros(layout::kSize - record.GetSize());
    record.SetU32(layout::kPoseOffset, pad.pose.Encode());
    // The category and mask are fields of a collision record nested at kSolidBoxOffset; the
    // builder sets no other field of it, so the rest stays zero.
    record.SetU32(layout::kSolidBoxOffset + CollDRecord::kCategory, pad.solidCategory);
    record.SetU32(layout::kSolidBoxOffset + CollDRecord::kCollideMask, pad.solidCollideMask);
    record.SetU32(layout::kClientInfoOffset + client_info_record::kWindowStartOffset,
                  static_cast<uint32_t>(pad.windowStart));
    record.SetU32(layout::kClientInfoOffset + client_info_record::kWindowEndOffset,
                  static_cast<uint32_t>(pad.windowEnd));
    SetF32(record, layout::kLaunchSpeedOffset, pad.launchSpeed);
    record.SetU32(layout::kChargeSoundOffset, pad.chargeSound.Encode());
    record.SetU32(layout::kLaunchSoundOffset, pad.launchSound.Encode());
    // The character goes behind the fixed part and its returned position is stored. Append it only
    // after the zero fill above, which counts the current size toward kSize.
    record.SetU32(layout::kCharacterOffset, static_cast<uint32_t>(AppendCharacter(record, pad.character)));
    return record;
}

} // namespace archive
