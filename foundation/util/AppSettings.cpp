/*
 * Reads two registry keys of the local machine in the constructor and answers the getters from the
 * stored copy. The Autorun key gives the installation facts and the other key the video and input
 * settings; either may be missing, which leaves the defaults of its members. The language and CD
 * lookups go to files and drives at each call instead, and the language lookup builds its path
 * from the installed folder read earlier.
 */
#include "foundation/util/AppSettings.h"

#include "foundation/util/BinaryBuffer.h"
#include "foundation/util/ConfigGroup.h"
#include "foundation/util/RegistryKey.h"
#include "foundation/util/StringUtil.h"
#include "foundation/util/Trace.h"
#include "platform/Drives.h"
#include "platform/Files.h"
#include "platform/WindowsPath.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A missing or malformed GUID text reads as the all-zero GUID.
CKNGUID ReadGuid(const CKNRegistryKey& key, const char* name) {
    const std::string text = key.GetString(name);
    CKNGUID guid;
    // Empty text passes silently; the trace is kept for text that is there but does not parse.
    if (!CKNGUID::TryParse(text, guid) && !text.empty()) {
        TraceFormat("CKNAppSettings: invalid GUID text in %s\n", name);
    }
    return guid;
}

// The C library's decimal conversion of a leading number, limited to 32 bits.
std::int32_t LeadingNumber(const std::string& text) {
    const long number = std::strtol(text.c_str(), nullptr, 10);
    // Where long has 64 bits the number may pass 32, so it is clamped before the cast: 5000000000
    // gives 2147483647. Text that starts with no number gives 0, and "12abc" gives 12.
    return static_cast<std::int32_t>(std::clamp<long>(number, INT32_MIN, INT32_MAX));
}

} // namespace

CKNAppSettings::CKNAppSettings(const char* appKey) {
    std::string path;
    CKNRegistryKey key;
    FormatString(path, "Software\\OLM\\Autorun\\%s", appKey);
    if (key.Open(path.c_str(), platform::RegistryRoot::LocalMachine)) {
        appInstalled_ = key.GetDword("AppInstalled") != 0;
        applicationName_ = key.GetString("ApplicationName");
        currentLanguage_ = key.GetString("CurrentLanguage");
        installedFolder_ = key.GetString("InstalledFolder");
        key.Close();
    }

    FormatString(path, "Software\\OLM\\%s", appKey);
    // Without this key the video and input members keep their defaults and hasDeviceSettings_
    // stays false; what the Autorun key gave is kept.
    if (!key.Open(path.c_str(), platform::RegistryRoot::LocalMachine)) {
        return;
    }
    videoDevice_ = ReadGuid(key, "Video_Device");
    videoDriver_ = ReadGuid(key, "Video_Driver");
    videoWidth_ = key.GetDword("Video_Width");
    videoHeight_ = key.GetDword("Video_Height");
    videoDepth_ = key.GetDword("Video_Depth");
    windowed_ = key.GetDword("Video_Windowed") != 0;
    fsaa_ = key.GetDword("Video_FSAA") != 0;

    std::string keyName;
    std::string deviceName;
    // The list ends at the first number that lacks either half of its pair, so entries 1, 2 and 4
    // yield two keys. The bound keeps the index inside both arrays.
    while (inputKeyCount_ < kMaxInputKeys) {
        FormatString(keyName, "Input_Key%i", inputKeyCount_ + 1);
        FormatString(deviceName, "Input_Device%i", inputKeyCount_ + 1);
        if (!key.HasDword(keyName.c_str()) || !key.HasDword(deviceName.c_str())) {
            break;
        }
        inputKeys_[inputKeyCount_] = key.GetDword(keyName.c_str());
        inputDevices_[inputKeyCount_] = key.GetDword(deviceName.c_str());
        ++inputKeyCount_;
    }

    const std::int32_t count = std::clamp(key.GetDword("Input_GUIDCount"), 0, kMaxInputGuids);
    std::string guidName;
    std::string typeName;
    for (std::int32_t i = 1; i <= count; ++i) {
        FormatString(guidName, "Input_GUID%i", i);
        FormatString(typeName, "Input_GUID%iType", i);
        // Unlike in the key list, a gap is skipped: with a count of 3 and no Input_GUID2, the
        // third entry lands at index 1. Type and GUID are pushed together so that both vectors
        // share one index.
        if (key.HasString(guidName.c_str()) && key.HasDword(typeName.c_str())) {
            inputGuidTypes_.push_back(key.GetDword(typeName.c_str()));
            inputGuids_.push_back(ReadGuid(key, guidName.c_str()));
        }
    }
    key.Close();
    hasDeviceSettings_ = true;
}

void CKNAppSettings::GetVideoMode(std::int32_t& width, std::int32_t& height, std::int32_t& depth) const {
    width = videoWidth_;
    height = videoHeight_;
    depth = videoDepth_;
}

void CKNAppSettings::GetVideoFlags(bool& fsaa, bool& useDefaultDevice, bool& windowed) const {
    fsaa = fsaa_;
    useDefaultDevice = videoDevice_ == CKNGUID() && videoDriver_ == CKNGUID();
    windowed = windowed_;
}

bool CKNAppSettings::GetInputGuid(std::int32_t index, CKNGUID& guid, std::int32_t& type) const {
    if (index < 0 || index >= GetInputGuidCount()) {
        return false;
    }
    guid = inputGuids_[static_cast<std::size_t>(index)];
    type = inputGuidTypes_[static_cast<std::size_t>(index)];
    return true;
}

bool CKNAppSettings::GetInputKey(std::int32_t index, std::int32_t& key, std::int32_t& device) const {
    if (index < 0 || index >= inputKeyCount_) {
        return false;
    }
    key = inputKeys_[static_cast<std::size_t>(index)];
    device = inputDevices_[static_cast<std::size_t>(index)];
    return true;
}

std::int32_t CKNAppSettings::LookupLanguageId(const char* fileName, const char* languageName) const {
    if (fileName == nullptr || languageName == nullptr) {
        return -1;
    }
    // The joined path serves the Windows-path test and the drive mapping; a host folder is
    // searched with the folder and the file name kept apart.
    std::string path = installedFolder_;
    if (path.empty() || path.back() != '\\') {
        path += '\\';
    }
    path += fileName;
    // The installed folder is a Windows path ("C:\Games\Varn5\", or empty for the root of the current drive),
    // mapped through the drive table, or a host folder in which the file name is found without regard to
    // case.
    const auto hostPath = platform::IsWindowsPath(path) ? platform::ResolveWindowsPath(path)
                                                        : platform::FindInFolder(installedFolder_, fileName);
    CKNBinaryBuffer buffer;
    if (!hostPath || !buffer.LoadFromFile(hostPath->c_str())) {
        return -1;
    }
    CKNConfigGroup root;
    std::string error;
    if (!root.ParseText(buffer, error)) {
        return -1;
    }
    // The value holds the language name and the entry's own name holds the number: an entry named
    // 9 with the value "English" gives 9. Values inside subgroups are not searched.
    for (const auto& [name, value] : root.GetValues()) {
        if (value.GetKind() == CKNConfigValue::KindString &&
            StringCompareNoCase(value.GetString(), languageName) == 0) {
            return LeadingNumber(name);
        }
    }
    return -1;
}

std::string CKNAppSettings::FindCDDriveByLabel(const char* label) const {
    if (label == nullptr) {
        return std::string();
    }
    std::vector<platform::Drive> drives = platform::CurrentDrives();
    // Sorting by letter makes the lowest matching drive win, whatever order the table gives.
    std::sort(drives.begin(), drives.end(),
              [](const platform::Drive& a, const platform::Drive& b) { return a.letter < b.letter; });
    for (const platform::Drive& drive : drives) {
        // The error_code overload reports an unreadable root as false instead of throwing, so the
        // search goes on to the next drive.
        std::error_code error;
        if (drive.type == platform::DriveType::CdRom && StringCompareNoCase(drive.label, label) == 0 &&
            std::filesystem::is_directory(drive.root, error)) {
            std::string root;
            FormatString(root, "%c:\\", drive.letter);
            return root;
        }
    }
    return std::string();
}
