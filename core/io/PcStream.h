#pragma once

#include "core/io/StreamDevice.h"
#include "platform/FileHandle.h"

#include <memory>

class IRVDeviceControl;

// The device control's sector stream: reads a location the way a console reads a disc, in 2048-byte sectors,
// from a window of 16 sectors refilled by one file read whenever the stream leaves it, six sectors per
// update. It makes itself the device control's active stream while it runs.
//
// Sectors of the last window that lie past the end of the file are still delivered (the sector after a
// stream's last chunk must arrive), but their bytes are not the file's: reading them is refused. A stream
// that reaches a sector starting after the end of its file cannot deliver any more: it finishes, which
// aborts its receiver.
class CPcStream final : public IRVStreamDevice {
public:
    explicit CPcStream(IRVDeviceControl* owner);

    void StartStream(IRVLocation* location, IRVStreamReceiver* receiver, uint32_t byteOffset) override;
    void Stop() override;
    void Finish() override;
    int32_t IsBusy() override;
    int32_t IsIdle() override;
    void Update() override;
    // Refuses, with a trace, to read outside the sector being delivered or past the end of the file: nothing
    // is copied and the read position stays.
    uint32_t Read(void* destination, uint32_t words) override;

    IRVLocation* OpenLocation(const char* name);

private:
    bool IsActive() const;
    bool InWindow(int32_t sector) const { return first_ <= sector && sector < end_; }
    void FillWindow(int32_t sector);
    void DeliverSector();

    IRVDeviceControl* owner_;
    int32_t current_ = 0;
    int32_t first_ = -1;
    int32_t end_ = -1;
    uint32_t readPosition_ = 0;
    std::unique_ptr<uint8_t[]> window_;
    // The file of the current stream and its size, kept from StartStream on.
    std::shared_ptr<const platform::FileHandle> file_;
    uint32_t size_ = 0;
    IRVStreamReceiver* receiver_ = nullptr;
};
