#pragma once

#include "foundation/math/BoundingBox.h"
#include "foundation/math/ObjectTransform.h"
#include "foundation/util/ByteView.h"
#include "graphics/character/CharacterRecord.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class IRVScopeProxy;
class ITransformation;
class IVisual;
class IVisualInstance;
class ObjectArena;

// A jointed, animated model: parts posed by their transformations and drawn by their visuals, in one of
// several part sets (animations). Operations on a part take its index in 0..part count - 1; an index
// outside gives null or 0.
class ICharacter {
public:
    virtual ~ICharacter() = default;
    // The part's pose as last posed (writable). An index outside the parts uses the current set's index
    // instead; null when that is outside too.
    virtual ObjectTransform* GetPartPose(int32_t part) = 0;
    // The current set's collision box of the part, or null.
    virtual const BoundingBox* GetPartBox(int32_t part) const = 0;
    virtual const BoundingBox* GetSetBox() const = 0;
    virtual float GetDuration() const = 0;
    virtual const Vector3* GetSetVector() const = 0;
    virtual int32_t GetCurrentSet() const = 0;
    virtual int32_t GetPartCount() const = 0;
    virtual void SetPhase(float phase) = 0;
    virtual IVisual* GetPartVisual(int32_t part) const = 0;
    // Gives the part this visual, and draws it through the visual's instance, in every part set; returns the
    // part-set count.
    virtual int32_t SetPartVisual(int32_t part, IVisual* visual) = 0;
    // Ignored unless 0 <= index < part-set count.
    virtual void SetCurrentSet(int32_t index) = 0;
    virtual int32_t IsLooping() const = 0;
    // Each part at its transformation's pose at the phase moved by offset; a part without one at offset.
    virtual void PoseAtOffset(const Vector3& offset) = 0;
    // Each part at the placement composed with its transformation's pose; a part without one at placement.
    virtual void PoseAtPlacement(const ObjectTransform& placement) = 0;
    // Draws every part that has a visual instance at its pose, with the character's phase.
    virtual void DrawParts() = 0;
};

// A character built over its stored record (layout in CharacterRecord.h), in two steps like every data-built
// object: Bind reads the record, Link resolves the parts' references.
class CCharacter final : public ICharacter {
public:
    // Reads the record at the start of record (a view up to the end of its image) into arrays of the arena.
    // false with the reason when a count or the current set is out of range or a table does not fit.
    bool Bind(ByteView record, ObjectArena& arena, std::string& error);
    // Resolves each part's transformation and visual; a reference that resolves to nothing leaves the part
    // without it.
    void Link(IRVScopeProxy* resolver);

    ObjectTransform* GetPartPose(int32_t part) override;
    const BoundingBox* GetPartBox(int32_t part) const override;
    const BoundingBox* GetSetBox() const override { return &CurrentSet().box; }
    float GetDuration() const override { return CurrentSet().duration; }
    const Vector3* GetSetVector() const override { return &CurrentSet().vector; }
    int32_t GetCurrentSet() const override { return currentSet_; }
    int32_t GetPartCount() const override { return static_cast<int32_t>(poses_.size()); }
    void SetPhase(float phase) override { phase_ = phase; }
    IVisual* GetPartVisual(int32_t part) const override;
    int32_t SetPartVisual(int32_t part, IVisual* visual) override;
    void SetCurrentSet(int32_t index) override;
    int32_t IsLooping() const override { return static_cast<int32_t>(CurrentSet().flags & 1); }
    void PoseAtOffset(const Vector3& offset) override;
    void PoseAtPlacement(const ObjectTransform& placement) override;
    // A draw reached again from inside one of the parts (a character among its own parts) draws nothing.
    void DrawParts() override;

    uint32_t GetPartBitsLow(int32_t part) const;
    uint32_t GetPartBitsHigh(int32_t part) const;
    // OR or clear the bits in every part of every part set; return the part-set count.
    int32_t AddPartBitsLow(uint32_t bits);
    int32_t AddPartBitsHigh(uint32_t bits);
    int32_t RemovePartBitsLow(uint32_t bits);
    int32_t RemovePartBitsHigh(uint32_t bits);
    int32_t GetPartSetCount() const { return static_cast<int32_t>(sets_.size()); }

private:
    struct Part {
        uint32_t transformationReference;
        uint32_t visualReference;
        ITransformation* transformation;
        IVisual* visual;
        IVisualInstance* instance;
        uint32_t bitsLow;
        uint32_t bitsHigh;
        bool hasBox;
        BoundingBox box;
    };

    struct PartSet {
        bool present;
        uint32_t flags;
        float duration;
        Vector3 vector;
        BoundingBox box;
        std::span<Part> parts;
    };

    bool BindPartSet(ByteView set, size_t partCount, ObjectArena& arena, PartSet& out, std::string& error);
    const PartSet& CurrentSet() const { return sets_[static_cast<size_t>(currentSet_)]; }
    const Part* CurrentPart(int32_t part) const;
    template <typename Change>
    int32_t ChangeEveryPart(Change change);

    std::span<PartSet> sets_;
    std::span<ObjectTransform> poses_;
    int32_t currentSet_ = 0;
    float phase_ = 0.0f;
    bool drawing_ = false;
};
