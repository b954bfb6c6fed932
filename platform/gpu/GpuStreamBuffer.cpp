/*
 * Streams data into one GL buffer used as a ring of four equal segments. Write takes the next
 * aligned place, goes through EnterSegment when the current segment is full, and copies through an
 * unsynchronized mapping. GL does not wait for pending draws on such a mapping, so the fences have
 * to.
 */
#include "platform/gpu/GpuStreamBuffer.h"

#include "platform/gpu/GlApi.h"

#include <cstring>

namespace platform {

GpuStreamBuffer::GpuStreamBuffer(unsigned target, std::size_t segmentBytes) : target_(target) {
    glGenBuffers(1, &name_);
    MakeStorage(segmentBytes);
}

GpuStreamBuffer::~GpuStreamBuffer() {
    DropFences();
    glDeleteBuffers(1, &name_);
}

void GpuStreamBuffer::MakeStorage(std::size_t segmentBytes) {
    // The fences belong to draws from the old storage, and nothing has read the new one yet.
    DropFences();
    segmentBytes_ = segmentBytes;
    position_ = 0;
    segment_ = 0;
    glBindBuffer(target_, name_);
    glBufferData(target_, static_cast<GLsizeiptr>(segmentBytes_ * kSegments), nullptr, GL_STREAM_DRAW);
}

void GpuStreamBuffer::DropFences() {
    for (void*& fence : fences_) {
        if (fence) {
            glDeleteSync(static_cast<GLsync>(fence));
            fence = nullptr;
        }
    }
}

void GpuStreamBuffer::EnterSegment(int segment) {
    // This slot is empty, since a segment's fence is cleared on entering it, so no sync object is
    // leaked.
    fences_[segment_] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    segment_ = segment;
    position_ = static_cast<std::size_t>(segment) * segmentBytes_;
    if (void*& fence = fences_[segment]) {
        // The flush bit submits the fence itself; left unflushed, it might never signal and the
        // wait would not end.
        glClientWaitSync(static_cast<GLsync>(fence), GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(static_cast<GLsync>(fence));
        fence = nullptr;
    }
}

std::size_t GpuStreamBuffer::Write(const void* data, std::size_t bytes, std::size_t alignment) {
    // The alignment is counted in because a segment's start may need padding: with 100-byte
    // segments and alignment 24, segment 1 is first written at 120.
    if (bytes + alignment > segmentBytes_) {
        // The old storage stays with the draws that read it.
        MakeStorage(2 * (bytes + alignment));
    }
    // Division also allows alignments that are no power of two, but not 0: position 50 with
    // alignment 24 gives 73 / 24 * 24 = 72.
    const auto aligned = [&] { return (position_ + alignment - 1) / alignment * alignment; };
    std::size_t offset = aligned();
    if (offset + bytes > static_cast<std::size_t>(segment_ + 1) * segmentBytes_) {
        EnterSegment((segment_ + 1) % kSegments);
        offset = aligned();
    }
    glBindBuffer(target_, name_);
    void* target =
        glMapBufferRange(target_, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                         GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (target) {
        std::memcpy(target, data, bytes);
        glUnmapBuffer(target_);
    }
    position_ = offset + bytes;
    return offset;
}

} // namespace platform
