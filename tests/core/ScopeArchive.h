#pragma once

#include "core/scope/ScopeBase.h"
#include "core/scope/ScopeDataBlock.h"
#include "core/scope/ScopeDescriptor.h"
#include "tests/core/ScopeFixture.h"
#include "tools/archive/ScopeRecords.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace scope_test {

// The archive of a small game. The root (scope id 1, stream at 0) holds a descriptor of the scene and test
// objects 100 (entry 1), 101 (a reference climbing above the root) and 102 (an index past the table). The
// scene (scope id 2, stream at kSceneOffset) holds object 200, which refers to 100. Segment i (scope id 3 +
// i, stream at SegmentOffset(i)) holds objects 300 + 100 i, referring to 200, and 301 + 100 i, referring to
// 100.
struct GameArchive {
    static constexpr uint32_t kSceneOffset = 0x8000;
    static constexpr uint16_t RootId = 1;
    static constexpr uint16_t SceneId = 2;
    static constexpr uint32_t SegmentOffset(size_t index) {
        return 0x10000 + 0x8000 * static_cast<uint32_t>(index);
    }
    static constexpr uint16_t SegmentId(size_t index) { return static_cast<uint16_t>(3 + index); }

    // Padding bytes of each segment image (a data block), which sets its size.
    std::vector<uint32_t> segmentPadding = {64, 64, 64};
    // The scene's segment buffer size; unset: the sum of the two largest segment images.
    std::optional<uint32_t> bufferSize;
    bool rootWithoutTable = false;

    Bytes SegmentImage(size_t index) const {
        archive::ScopeImageBuilder builder(SegmentId(index));
        builder.SetSegmentHeader(
            {0x100 + static_cast<uint32_t>(index), 0x200 + static_cast<uint32_t>(index)});
        const uint32_t tag = 300 + 100 * static_cast<uint32_t>(index);
        builder.AddRecord(TestObjectTypeId, TestObjectRecord(tag, Ref(0, 1)));
        builder.AddRecord(TestObjectTypeId, TestObjectRecord(tag + 1, Ref(1, 2)));
        const std::vector<uint8_t> padding(segmentPadding[index], 0xAB);
        builder.AddRecord(ScopeDataBlockTypeId, archive::ScopeDataBlockRecord(0, 0, padding));
        return builder.Build();
    }

    // The scene header's segment table: every segment as its image is written.
    std::vector<archive::SceneSegment> SegmentTable() const {
        std::vector<archive::SceneSegment> table;
        for (size_t index = 0; index < segmentPadding.size(); ++index) {
            table.push_back(
                {SegmentOffset(index), archive::ScopeImageBuilder::ChunkSizeOf(SegmentImage(index))});
        }
        return table;
    }

    Bytes SceneImage(std::vector<archive::SceneSegment> table) const {
        std::vector<uint32_t> sizes;
        for (const archive::SceneSegment& segment : table) {
            sizes.push_back(segment.chunkSize - 16);
        }
        std::sort(sizes.rbegin(), sizes.rend());
        const uint32_t twoLargest = (sizes.size() > 0 ? sizes[0] : 0) + (sizes.size() > 1 ? sizes[1] : 0);
        archive::ScopeImageBuilder builder(SceneId);
        builder.SetSceneHeader({0.25f, bufferSize.value_or(twoLargest), 77, std::move(table)});
        builder.AddRecord(TestObjectTypeId, TestObjectRecord(200, Ref(1, 1)));
        return builder.Build();
    }

    Bytes RootImage() const {
        archive::ScopeImageBuilder builder(RootId);
        if (rootWithoutTable) {
            builder.OmitResourceTable();
        }
        builder.AddRecord(ScopeDescriptorTypeId,
                          archive::ScopeDescriptorRecord(1, 2, "varn5.cd", kSceneOffset));
        builder.AddRecord(TestObjectTypeId, TestObjectRecord(100));
        builder.AddRecord(TestObjectTypeId, TestObjectRecord(101, Ref(1, 1)));
        builder.AddRecord(TestObjectTypeId, TestObjectRecord(102, Ref(40)));
        return builder.Build();
    }

    // The archive with the scene's segment table given, or the true one.
    archive::ArchiveWriter
    Build(std::optional<std::vector<archive::SceneSegment>> table = std::nullopt) const {
        archive::ArchiveWriter writer;
        writer.Place(0, archive::StreamBuilder().AddScopeImage(RootImage()));
        writer.Place(kSceneOffset,
                     archive::StreamBuilder().AddScopeImage(SceneImage(table.value_or(SegmentTable()))));
        for (size_t index = 0; index < segmentPadding.size(); ++index) {
            writer.Place(SegmentOffset(index), archive::StreamBuilder().AddScopeImage(SegmentImage(index)));
        }
        return writer;
    }
};

// Plays the scene controller: starts the root on the archive, enters the scene of the root's descriptor.
class GameFixture : public ScopeEngine {
protected:
    bool Logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    void StartRoot(const archive::ArchiveWriter& writer) {
        location = WriteArchive(writer);
        scopes->CreateScope(nullptr, location, 0, SystemScopeKind);
        root = scopes->GetRoot();
        ASSERT_NE(root, nullptr);
        ASSERT_LE(RunUntil([&] { return root->GetState() == ScopeActive; }), 10);
    }

    // Creates the scene; the proxy once it is there.
    IRVScopeProxy* CreateScene() {
        auto* descriptor = ResolveAs<CScopeDescriptor>(root, Ref(0), "GameFixture");
        EXPECT_NE(descriptor, nullptr);
        if (!descriptor) {
            return nullptr;
        }
        scopes->CreateScope(root, descriptor->GetLocation(), descriptor->GetScopeId(), SceneScopeKind);
        return root->GetFirstChild();
    }

    IRVScopeProxy* EnterScene() {
        IRVScopeProxy* scene = CreateScene();
        EXPECT_LE(RunUntil([&] { return Logged("scene active"); }), 20);
        return scene;
    }

    // Adds segment index to the scene and waits until it is active; the segment proxy.
    IRVScopeProxy* AddSegment(IRVScopeProxy* scene, size_t index) {
        scopes->CreateScope(scene, location, GameArchive::SegmentOffset(index), SegmentScopeKind);
        IRVScopeProxy* segment = Child(scene, GameArchive::SegmentOffset(index));
        EXPECT_LE(RunUntil([&] { return segment && segment->GetState() == ScopeActive; }), 20);
        return segment;
    }

    // The live child of the parent with that id, or null.
    static IRVScopeProxy* Child(IRVScopeProxy* parent, uint32_t id) {
        for (IRVScopeProxy* child = parent->GetFirstChild(); child; child = child->GetNextSibling()) {
            if (child->GetId() == id && child->GetState() < ScopeReleased) {
                return child;
            }
        }
        return nullptr;
    }

    static std::vector<uint32_t> ChildIds(IRVScopeProxy* parent) {
        std::vector<uint32_t> ids;
        for (IRVScopeProxy* child = parent->GetFirstChild(); child; child = child->GetNextSibling()) {
            ids.push_back(child->GetId());
        }
        return ids;
    }

    GameArchive game;
    IRVLocation* location = nullptr;
    IRVScopeProxy* root = nullptr;
};

} // namespace scope_test
