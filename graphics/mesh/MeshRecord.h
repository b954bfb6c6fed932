#pragma once

#include <cstddef>
#include <cstdint>

// The mesh block record: {behaviour, u16, i16 surface count, track table, surface table (one reference per
// surface, SurfaceRecord.h), key table, optional collision quadtree root (QuadTreeRecord.h), 16-byte block A,
// 24-byte block B, two run-time words}, every reference counting from the relocation base.
inline constexpr size_t kMeshRecordSize = 72;
inline constexpr size_t kMeshSurfaceCountOffset = 6;
inline constexpr size_t kMeshTrackTableOffset = 8;
inline constexpr size_t kMeshSurfaceTableOffset = 12;
inline constexpr size_t kMeshKeyTableOffset = 16;
inline constexpr size_t kMeshQuadRootOffset = 20;
inline constexpr size_t kMeshBlockAOffset = 24;
inline constexpr size_t kMeshBlockASize = 16;
inline constexpr size_t kMeshBlockBOffset = 40;
inline constexpr size_t kMeshBlockBSize = 24;
inline constexpr size_t kMeshRunTimeOffset = 64;
inline constexpr size_t kMeshRunTimeSize = 8;

static_assert(kMeshBlockAOffset + kMeshBlockASize == kMeshBlockBOffset);
static_assert(kMeshBlockBOffset + kMeshBlockBSize == kMeshRunTimeOffset);
static_assert(kMeshRunTimeOffset + kMeshRunTimeSize == kMeshRecordSize);

// One entry of the surface table: the surface record's reference.
inline constexpr size_t kMeshSurfaceEntrySize = 4;

// A track of the track table: {u16 frame period, u16 key count, u8 flags (bit 0 looping), u8, u16 first key}.
inline constexpr size_t kMeshTrackSize = 8;
inline constexpr size_t kMeshTrackPeriodOffset = 0;
inline constexpr size_t kMeshTrackKeyCountOffset = 2;
inline constexpr size_t kMeshTrackFlagsOffset = 4;
inline constexpr size_t kMeshTrackFirstKeyOffset = 6;

static_assert(kMeshTrackFirstKeyOffset + 2 == kMeshTrackSize);

// A key of the key table: {i16 fraction (4.12 fixed point), i16 vertex frame}.
inline constexpr size_t kMeshKeySize = 4;
inline constexpr size_t kMeshKeyFractionOffset = 0;
inline constexpr size_t kMeshKeyFrameOffset = 2;

static_assert(kMeshKeyFrameOffset + 2 == kMeshKeySize);
