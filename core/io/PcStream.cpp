/*
 * Pushes a location to a receiver one sector at a time, and the receiver pulls the bytes out
 * through Read during OnData. StartStream sets the position and registers the stream with its
 * owner; each Update fills the window and delivers, until Finish aborts the receiver and releases
 * the owner. Positions are sector numbers, and the window runs from first_ up to but not including
 * end_.
 */
#include "core/io/PcStream.h"

#include "core/io/DeviceControl.h"
#include "core/io/Location.h"
#include "core/stream/ArchiveFormat.h"
#include "foundation/util/Trace.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kWindowBytes = kStreamWindowSectors * kSectorSize;

} // namespace

CPcStream::CPcStream(IRVDeviceControl* owner)
    : owner_(owner), window_(std::make_unique<uint8_t[]>(kWindowBytes)) {}

void CPcStream::StartStream(IRVLocation* location, IRVStreamReceiver* receiver, uint32_t byteOffset) {
    if (!location || !receiver) {
        Trace("CPcStream::StartStream: no location or no receiver, nothing started\n");
        return;
    }
    // The offset rounds down to its sector: with a first sector of 0, byte 5000 starts at sector 2
    // (byte 4096), so the receiver has to skip the first 904 bytes itself.
    current_ = static_cast<int32_t>(location->GetFirstSector() + byteOffset / kSectorSize);
    std::shared_ptr<const platform::FileHandle> file = location->GetFile();
    // The window survives a restart on the same file, which saves a read when the new position
    // lies inside it; another file makes its bytes stale.
    if (file != file_) {
        first_ = -1;
        end_ = -1;
    }
    file_ = std::move(file);
    size_ = location->GetSize();
    readPosition_ = 0;
    owner_->SetActiveStream(this);
    receiver_ = receiver;
}

void CPcStream::Stop() {
    Finish();
}

void CPcStream::Finish() {
    if (!IsActive()) {
        return;
    }
    // The receiver is told while the stream is still registered with the owner, so IsActive holds
    // when Abort is entered.
    receiver_->Abort(this);
    owner_->ReleaseActiveStream(this);
}

// Asks for the owner's active stream, whichever it is, so another running stream counts as busy
// too.
int32_t CPcStream::IsBusy() {
    return owner_->GetActiveStream() ? 1 : 0;
}

int32_t CPcStream::IsIdle() {
    return IsBusy() ? 0 : 1;
}

void CPcStream::Update() {
    if (!IsActive()) {
        return;
    }
    for (uint32_t round = 0; round < kSectorsPerUpdate; ++round) {
        FillWindow(current_);
        // Rechecks IsActive on each round, so a Stop from inside OnData ends the deliveries of
        // this update.
        DeliverSector();
    }
}

uint32_t CPcStream::Read(void* destination, uint32_t words) {
    // Widened first, because 0x40000000 words times 4 would wrap to 0 in 32 bits.
    const uint64_t bytes = static_cast<uint64_t>(words) * 4;
    if (bytes == 0) {
        return readPosition_;
    }
    // readPosition_ stays within 0 to kSectorSize, so the subtraction cannot wrap; at position
    // 2000, 48 bytes or 12 words are left.
    if (!InWindow(current_) || bytes > kSectorSize - readPosition_) {
        Trace("CPcStream::Read: read outside the sector being delivered, refused\n");
        return readPosition_;
    }
    // In a 5000-byte file sector 2 starts at 4096, so 904 bytes (226 words) of it can be read and
    // the rest is refused.
    if (static_cast<uint64_t>(current_) * kSectorSize + readPosition_ + bytes > size_) {
        Trace("CPcStream::Read: read past the end of the file, refused\n");
        return readPosition_;
    }
    const size_t start = static_cast<size_t>(current_ - first_) * kSectorSize + readPosition_;
    std::memcpy(destination, window_.get() + start, static_cast<size_t>(bytes));
    readPosition_ += static_cast<uint32_t>(bytes);
    return readPosition_;
}

IRVLocation* CPcStream::OpenLocation(const char* name) {
    // The scope operator picks the free function; without it the method would call itself.
    return ::OpenLocation(name);
}

bool CPcStream::IsActive() const {
    return owner_->GetActiveStream() == this;
}

void CPcStream::FillWindow(int32_t sector) {
    const uint64_t start = static_cast<uint64_t>(sector) * kSectorSize;
    // A sector starting exactly at the file's end still gets a window. One starting later leaves
    // the window as it was, so DeliverSector finds current_ outside it and finishes the stream.
    if (InWindow(sector) || start > size_) {
        return;
    }
    if (file_) {
        file_->ReadAt(start, window_.get(),
                      static_cast<size_t>(std::min<uint64_t>(kWindowBytes, size_ - start)));
    }
    first_ = sector;
    end_ = sector + static_cast<int32_t>(kStreamWindowSectors);
}

void CPcStream::DeliverSector() {
    if (!IsActive()) {
        return;
    }
    if (!InWindow(current_)) {
        TraceFormat("CPcStream: sector %d starts after the end of the file, the stream ends\n", current_);
        Finish();
        return;
    }
    readPosition_ = 0;
    receiver_->OnData(this, kSectorSize, 4);
    // Advances after OnData, because Read locates its bytes through current_.
    ++current_;
}
