#pragma once

#include "core/component/Interfaces.h"
#include "core/component/ListControl.h"
#include "platform/FileHandle.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>

// A named file location: a file of the installation folder, opened once by name and shared by everyone who
// asks for that name. Streams read it by byte offset.
class IRVLocation : public IRVUnknown {
public:
    // The name in upper case.
    virtual const char* GetName() const = 0;
    // The sector at which the location's data starts.
    virtual uint32_t GetFirstSector() const = 0;
    // The low 32 bits of the file's size; 0 without a file.
    virtual uint32_t GetSize() const = 0;
    // The open file, shared with the streams reading it (they keep it while they need it); null for a
    // location that only names a file.
    virtual std::shared_ptr<const platform::FileHandle> GetFile() const = 0;
};

inline constexpr size_t kLocationNameSize = 128;
using LocationName = std::array<char, kLocationNameSize>;

class CPcLocation final : public IRVLocation {
public:
    CPcLocation(const LocationName& name, std::shared_ptr<const platform::FileHandle> file);

    // Answers no id and leaves out as it is.
    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    const char* GetName() const override { return name_.data(); }
    uint32_t GetFirstSector() const override { return firstSector_; }
    uint32_t GetSize() const override { return size_; }
    std::shared_ptr<const platform::FileHandle> GetFile() const override { return file_; }

    // Everyone who opened the name holds the location; it closes when the last holder closes it.
    void AddHolder() { ++holders_; }
    // Gives the holders left.
    int32_t DropHolder() { return --holders_; }

private:
    uint32_t firstSector_ = 0;
    std::shared_ptr<const platform::FileHandle> file_;
    uint32_t size_;
    LocationName name_;
    int32_t holders_ = 1;
};

// Node of the process-wide location list.
class SPcLocList : public CElement {
public:
    explicit SPcLocList(std::unique_ptr<CPcLocation> l) : location(std::move(l)) {}
    std::unique_ptr<CPcLocation> location;
};

// Opens the location of a file of the installation folder. Names are compared in upper case (ASCII letters
// only); a name already open gives its location again, with one more holder. The file is found without
// regard to case inside the folder and never outside it; a Windows path with a drive ("D:\Movie\x.bik") is
// found through the drive table instead. Null, with a trace, for a missing file or a name of 128 characters
// or more.
CPcLocation* OpenLocation(const char* name);
// The same without the trace: a null result comes with what happened ("not found", "Permission denied" ...).
CPcLocation* OpenLocation(const char* name, std::string& failure);

// As OpenLocation, but a name that is not open yet gets a location that only names the file (no file, size
// 0). Null only for a name of 128 characters or more.
CPcLocation* FindOrCreateLocation(const char* name);

// Drops one holder of the location; the last one closes its file and deletes it. A location that is not in
// the list is ignored.
void CloseLocation(IRVLocation* location);

// The folder in which locations are looked up: the current folder unless set.
void SetLocationFolder(const std::filesystem::path& folder);
const std::filesystem::path& GetLocationFolder();

// Closes and deletes every location, so a test can start from an empty list.
void ResetLocations();
