/*
 * Keeps a process-wide list of named locations and counts the holders of each. Both lookups turn
 * the name into a zero-filled upper-case key and return a listed location with one more holder; on
 * a miss they add a node that starts with one. OpenLocation adds it after the file has opened,
 * FindOrCreateLocation adds it with no file. Each successful lookup needs its own CloseLocation.
 */
#include "core/io/Location.h"

#include "foundation/util/Trace.h"
#include "platform/AsciiCase.h"
#include "platform/Files.h"
#include "platform/WindowsPath.h"

#include <cstring>

namespace {

CListControl& Locations() {
    static CListControl list;
    return list;
}

std::filesystem::path& Folder() {
    static std::filesystem::path folder = ".";
    return folder;
}

// The zero-filled upper-case form of a name; false for no name or one that does not fit with its terminator.
bool MakeName(const char* caller, const char* name, LocationName& out) {
    // The search for the terminator stops after 128 characters, so a length of 128 means none was
    // found; 127 characters is the longest name accepted.
    const size_t length = name ? strnlen(name, kLocationNameSize) : 0;
    if (!name || length == kLocationNameSize) {
        TraceFormat("%s: no name or a name of %zu characters or more, refused\n", caller, kLocationNameSize);
        return false;
    }
    // HoldOpen compares all 128 bytes, so leftover bytes behind the terminator would make equal
    // names differ.
    out.fill('\0');
    for (size_t i = 0; i < length; ++i) {
        out[i] = platform::AsciiUpper(name[i]);
    }
    return true;
}

// Compares addresses without reading through the argument, so a pointer to a location already
// deleted is not dereferenced here.
SPcLocList* FindNodeOf(const IRVLocation* location) {
    return FindNode<SPcLocList>(Locations(),
                                [location](SPcLocList* node) { return node->location.get() == location; });
}

// The open location of this name, with one more holder; null when it is not open.
CPcLocation* HoldOpen(const LocationName& name) {
    SPcLocList* node = FindNode<SPcLocList>(Locations(), [&name](SPcLocList* n) {
        return std::memcmp(n->location->GetName(), name.data(), name.size()) == 0;
    });
    if (!node) {
        return nullptr;
    }
    node->location->AddHolder();
    return node->location.get();
}

CPcLocation* Add(const LocationName& name, std::shared_ptr<const platform::FileHandle> file) {
    auto* node = new SPcLocList(std::make_unique<CPcLocation>(name, std::move(file)));
    Locations().Insert(node, 0);
    return node->location.get();
}

} // namespace

// The parameter has been moved from when the size is taken, so the size comes from the member;
// this relies on file_ being declared before size_.
CPcLocation::CPcLocation(const LocationName& name, std::shared_ptr<const platform::FileHandle> file)
    : file_(std::move(file)), size_(file_ ? static_cast<uint32_t>(file_->Size()) : 0), name_(name) {}

int32_t CPcLocation::QueryInterface(uint32_t, void**) {
    return 0;
}

CPcLocation* OpenLocation(const char* name) {
    std::string failure;
    CPcLocation* location = OpenLocation(name, failure);
    if (!location) {
        TraceFormat("OpenLocation: %s: %s\n", name ? name : "(no name)", failure.c_str());
    }
    return location;
}

CPcLocation* OpenLocation(const char* name, std::string& failure) {
    LocationName upper;
    if (!MakeName("OpenLocation", name, upper)) {
        failure = "no name, or a name too long";
        return nullptr;
    }
    // A listed location is returned as it is, even one that FindOrCreateLocation added without a
    // file; the folder and drive lookup happens on a miss.
    if (CPcLocation* open = HoldOpen(upper)) {
        return open;
    }
    const auto path = platform::IsWindowsPath(upper.data()) ? platform::ResolveWindowsPath(upper.data())
                                                            : platform::FindInFolder(Folder(), upper.data());
    if (!path) {
        failure = "not found";
        return nullptr;
    }
    std::shared_ptr<const platform::FileHandle> file = platform::FileHandle::OpenForReading(*path, failure);
    return file ? Add(upper, std::move(file)) : nullptr;
}

CPcLocation* FindOrCreateLocation(const char* name) {
    LocationName upper;
    if (!MakeName("FindOrCreateLocation", name, upper)) {
        return nullptr;
    }
    if (CPcLocation* open = HoldOpen(upper)) {
        return open;
    }
    return Add(upper, nullptr);
}

void CloseLocation(IRVLocation* location) {
    SPcLocList* node = FindNodeOf(location);
    // After two opens, the first close takes the count from 2 to 1 and returns here; the second
    // reaches 0 and deletes the node with its location. A stream that shares the file handle keeps
    // the file open beyond that.
    if (!node || node->location->DropHolder() > 0) {
        return;
    }
    Locations().Remove(node);
    delete node;
}

// Affects later lookups; locations already open keep the file they have.
void SetLocationFolder(const std::filesystem::path& folder) {
    Folder() = folder;
}

const std::filesystem::path& GetLocationFolder() {
    return Folder();
}

// Holder counts are not consulted, so location pointers still held elsewhere dangle afterwards.
void ResetLocations() {
    DeleteAllNodes(Locations());
}
