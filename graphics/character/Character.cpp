/*
 * Builds a character from its record and then poses and draws it. Bind checks the tables and
 * copies them into arena arrays, and Link turns the stored references into objects. After that the
 * usual order is to choose a set and phase, call one of the two Pose methods, which fill poses_,
 * and then DrawParts, which reads poses_. The poses are shared by all part sets, so switching sets
 * or changing the phase leaves the old poses in place until the next Pose call.
 */
#include "graphics/character/Character.h"

#include "core/resource/Resolve.h"
#include "foundation/util/ObjectArena.h"
#include "graphics/camera/Visual.h"
#include "graphics/transform/Transformation.h"

#include <memory>

// Bind reads record bytes straight into Vector3 and BoundingBox objects, so their sizes must equal
// the stored ones.
static_assert(sizeof(Vector3) == kCharacterPartSetBoxOffset - kCharacterPartSetVectorOffset);
static_assert(sizeof(BoundingBox) == kCharacterBoxSize);
static_assert(sizeof(ObjectTransform) == kCharacterPoseSize);

namespace {

// True when count records of size bytes fit the view from offset.
bool TableFits(ByteView view, size_t offset, size_t count, size_t size) {
    // Dividing the room left avoids an overflow in count x size, and testing offset first keeps
    // the subtraction from wrapping. With 100 bytes, offset 40 and size 24, 60 / 24 = 2, so at
    // most two records fit.
    return offset <= view.size() && count <= (view.size() - offset) / size;
}

ObjectTransform IdentityAt(const Vector3& position) {
    ObjectTransform pose;
    pose.position = position;
    pose.rotation.SetIdentity();
    return pose;
}

} // namespace

bool CCharacter::Bind(ByteView record, ObjectArena& arena, std::string& error) {
    if (!record.Has(0, kCharacterRecordSize)) {
        error = "character record outside the image";
        return false;
    }
    const int32_t setCount = record.I32(kCharacterSetCountOffset);
    const int32_t partCount = record.I32(kCharacterPartCountOffset);
    const int32_t currentSet = record.I32(kCharacterCurrentSetOffset);
    const size_t setTable = record.U32(kCharacterSetTableOffset);
    const size_t poseArray = record.U32(kCharacterPoseArrayOffset);
    // One set is the minimum because there must be a current one; a character with no parts is
    // accepted. Negative counts have to be refused before the casts to size_t, which would make
    // them huge.
    if (setCount < 1 || partCount < 0) {
        error = "character part-set or part count out of range";
        return false;
    }
    // CurrentSet indexes sets_ without a check, so currentSet_ must be valid from here on;
    // SetCurrentSet keeps it so.
    if (currentSet < 0 || currentSet >= setCount) {
        error = "character current part set out of range";
        return false;
    }
    // Both table offsets count from the start of the character record.
    if (!TableFits(record, setTable, static_cast<size_t>(setCount), kCharacterPartSetSize) ||
        !TableFits(record, poseArray, static_cast<size_t>(partCount), kCharacterPoseSize)) {
        error = "character tables outside the image";
        return false;
    }
    // The sets are filled through a local span and stored in sets_ only when all of them have
    // bound, so a failed Bind leaves the members as they were.
    std::span<PartSet> sets = arena.NewArray<PartSet>(static_cast<size_t>(setCount));
    for (size_t index = 0; index < sets.size(); ++index) {
        const ByteView set = record.From(setTable + index * kCharacterPartSetSize);
        if (!BindPartSet(set, static_cast<size_t>(partCount), arena, sets[index], error)) {
            return false;
        }
    }
    sets_ = sets;
    poses_ = arena.NewArray<ObjectTransform>(static_cast<size_t>(partCount));
    for (ObjectTransform& pose : poses_) {
        // Poses start at the origin without rotation. The record's pose array is only checked for
        // fit; its contents are not read.
        pose = IdentityAt({0.0f, 0.0f, 0.0f});
    }
    currentSet_ = currentSet;
    phase_ = record.F32(kCharacterPhaseOffset);
    return true;
}

bool CCharacter::BindPartSet(ByteView set, size_t partCount, ObjectArena& arena, PartSet& out,
                             std::string& error) {
    out.present = set.U32(kCharacterPartSetPresentOffset) != 0;
    out.flags = set.U32(kCharacterPartSetFlagsOffset);
    out.duration = set.F32(kCharacterPartSetDurationOffset);
    set.Read(kCharacterPartSetVectorOffset, out.vector);
    set.Read(kCharacterPartSetBoxOffset, out.box);
    // An absent set keeps its flags, duration, vector and box but has no parts, so its part array
    // offset is not checked and part lookups in it give null.
    if (!out.present) {
        return true;
    }
    const size_t partArray = set.U32(kCharacterPartSetPartArrayOffset);
    // This offset counts from the start of the set, not of the character record.
    if (!TableFits(set, partArray, partCount, kCharacterPartSize)) {
        error = "character part array outside the image";
        return false;
    }
    out.parts = arena.NewArray<Part>(partCount);
    for (size_t index = 0; index < partCount; ++index) {
        const size_t at = partArray + index * kCharacterPartSize;
        const ByteView stored = set.From(at);
        Part& part = out.parts[index];
        part.transformationReference = stored.U32(kCharacterPartTransformationOffset);
        part.visualReference = stored.U32(kCharacterPartVisualOffset);
        part.bitsLow = stored.U32(kCharacterPartBitsLowOffset);
        part.bitsHigh = stored.U32(kCharacterPartBitsHighOffset);
        // The box offset counts from the start of the part itself, and 0 means that the part has
        // no box.
        const size_t box = stored.U32(kCharacterPartBoxOffset);
        if (box != 0) {
            if (!stored.Read(box, part.box)) {
                error = "character part box outside the image";
                return false;
            }
            part.hasBox = true;
        }
    }
    return true;
}

void CCharacter::Link(IRVScopeProxy* resolver) {
    for (PartSet& set : sets_) {
        for (Part& part : set.parts) {
            // A zero reference means none and is not passed to the resolver.
            if (part.transformationReference != 0) {
                part.transformation = ResolveAs<ITransformation>(resolver, part.transformationReference,
                                                                 "CCharacter transformation");
            }
            if (part.visualReference != 0) {
                part.visual = ResolveAs<IVisual>(resolver, part.visualReference, "CCharacter visual");
                // The instance is kept beside the visual so that DrawParts need not ask for it;
                // whoever changes one must change the other, as SetPartVisual does.
                part.instance = part.visual ? part.visual->GetInstance() : nullptr;
            }
        }
    }
}

const CCharacter::Part* CCharacter::CurrentPart(int32_t part) const {
    const std::span<Part> parts = CurrentSet().parts;
    // The limit is the current set's own part array, so an absent set gives null even for an index
    // below the part count.
    return part >= 0 && static_cast<size_t>(part) < parts.size() ? &parts[static_cast<size_t>(part)]
                                                                 : nullptr;
}

ObjectTransform* CCharacter::GetPartPose(int32_t part) {
    // With 5 parts and current set 2, index 9 gives the pose of part 2; with current set 6 it
    // gives null.
    const int32_t index = part >= 0 && part < GetPartCount() ? part : currentSet_;
    return index < GetPartCount() ? &poses_[static_cast<size_t>(index)] : nullptr;
}

const BoundingBox* CCharacter::GetPartBox(int32_t part) const {
    const Part* stored = CurrentPart(part);
    return stored && stored->hasBox ? &stored->box : nullptr;
}

IVisual* CCharacter::GetPartVisual(int32_t part) const {
    const Part* stored = CurrentPart(part);
    return stored ? stored->visual : nullptr;
}

int32_t CCharacter::SetPartVisual(int32_t part, IVisual* visual) {
    if (part >= 0 && part < GetPartCount()) {
        for (PartSet& set : sets_) {
            // Absent sets have an empty parts span, so indexing them would run past its end. The
            // stored reference is not changed, so a later Link would resolve the record's visual
            // again.
            if (set.present) {
                Part& changed = set.parts[static_cast<size_t>(part)];
                changed.visual = visual;
                changed.instance = visual ? visual->GetInstance() : nullptr;
            }
        }
    }
    return GetPartSetCount();
}

void CCharacter::SetCurrentSet(int32_t index) {
    if (index >= 0 && index < GetPartSetCount()) {
        currentSet_ = index;
    }
}

void CCharacter::PoseAtOffset(const Vector3& offset) {
    // Present sets have as many parts as there are poses, so one index serves both arrays. With an
    // absent set the loop does nothing and the earlier poses remain.
    const std::span<Part> parts = CurrentSet().parts;
    for (size_t index = 0; index < parts.size(); ++index) {
        ObjectTransform& pose = poses_[index];
        if (parts[index].transformation) {
            // The evaluated pose is copied before it is moved, so the transformation's own result
            // stays unchanged. Only the position shifts; the rotation is kept.
            pose = *parts[index].transformation->Evaluate(phase_);
            Vector3AddInPlace(pose.position, offset);
        } else {
            pose = IdentityAt(offset);
        }
    }
}

void CCharacter::PoseAtPlacement(const ObjectTransform& placement) {
    const std::span<Part> parts = CurrentSet().parts;
    for (size_t index = 0; index < parts.size(); ++index) {
        ObjectTransform& pose = poses_[index];
        if (parts[index].transformation) {
            // The placement is the outer pose: the part's evaluated pose is taken relative to it,
            // so turning the placement swings the parts around its position.
            ObjectTransformCompose(pose, placement, *parts[index].transformation->Evaluate(phase_));
        } else {
            pose = placement;
        }
    }
}

void CCharacter::DrawParts() {
    // Without this guard a character that contains itself would recurse without end. The flag is
    // cleared after the loop, so the next separate draw works as usual.
    if (drawing_) {
        return;
    }
    drawing_ = true;
    const std::span<Part> parts = CurrentSet().parts;
    for (size_t index = 0; index < parts.size(); ++index) {
        // Parts without a visual, or whose visual has no instance, are skipped.
        if (parts[index].instance) {
            parts[index].instance->Draw(poses_[index], 0, phase_);
        }
    }
    drawing_ = false;
}

uint32_t CCharacter::GetPartBitsLow(int32_t part) const {
    const Part* stored = CurrentPart(part);
    return stored ? stored->bitsLow : 0;
}

uint32_t CCharacter::GetPartBitsHigh(int32_t part) const {
    const Part* stored = CurrentPart(part);
    return stored ? stored->bitsHigh : 0;
}

template <typename Change>
int32_t CCharacter::ChangeEveryPart(Change change) {
    // Changing every set keeps the bits the same when the current set is switched. Absent sets
    // have no parts to change but still count in the result: three sets with one absent return 3.
    for (PartSet& set : sets_) {
        for (Part& part : set.parts) {
            change(part);
        }
    }
    return GetPartSetCount();
}

int32_t CCharacter::AddPartBitsLow(uint32_t bits) {
    return ChangeEveryPart([bits](Part& part) { part.bitsLow |= bits; });
}

int32_t CCharacter::AddPartBitsHigh(uint32_t bits) {
    return ChangeEveryPart([bits](Part& part) { part.bitsHigh |= bits; });
}

int32_t CCharacter::RemovePartBitsLow(uint32_t bits) {
    // Only the given bits are cleared: removing 2 from 7 leaves 5, and bits that are not set make
    // no difference.
    return ChangeEveryPart([bits](Part& part) { part.bitsLow &= ~bits; });
}

int32_t CCharacter::RemovePartBitsHigh(uint32_t bits) {
    return ChangeEveryPart([bits](Part& part) { part.bitsHigh &= ~bits; });
}
