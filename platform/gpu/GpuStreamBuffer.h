#pragma once

#include <cstddef>

namespace platform {

// A GL buffer that draws read from while the CPU writes the next data further on: its storage is made once
// and written in turn, four segments round. Writes leave a segment with a fence behind and wait for the
// fence of the segment they enter, so nothing a pending draw reads is overwritten; no write waits for the
// draws of the segment just written. Needs the device's context current.
class GpuStreamBuffer {
public:
    // target is GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER; a write of up to segmentBytes fits without the
    // storage growing.
    GpuStreamBuffer(unsigned target, std::size_t segmentBytes);
    ~GpuStreamBuffer();
    GpuStreamBuffer(const GpuStreamBuffer&) = delete;
    GpuStreamBuffer& operator=(const GpuStreamBuffer&) = delete;

    unsigned Name() const { return name_; }

    // Copies the bytes to an offset that is a multiple of alignment and leaves the buffer bound; returns the
    // offset. A write larger than a segment first grows the storage.
    std::size_t Write(const void* data, std::size_t bytes, std::size_t alignment);

private:
    static constexpr int kSegments = 4;

    void MakeStorage(std::size_t segmentBytes);
    void DropFences();
    void EnterSegment(int segment);

    unsigned target_;
    unsigned name_ = 0;
    std::size_t segmentBytes_ = 0;
    std::size_t position_ = 0;
    int segment_ = 0;
    void* fences_[kSegments] = {};
};

} // namespace platform
