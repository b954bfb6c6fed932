#pragma once

#include "foundation/util/GUID.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A snapshot of the installation, video and input settings, read once from the registry by the
// constructor. The game never writes them.
class CKNAppSettings {
public:
    static constexpr std::int32_t kMaxInputKeys = 256;
    // The most input devices read, whatever "Input_GUIDCount" says.
    static constexpr std::int32_t kMaxInputGuids = 256;

    explicit CKNAppSettings(const char* appKey);
    virtual ~CKNAppSettings() = default;

    bool IsAppInstalled() const { return appInstalled_; }
    bool HasDeviceSettings() const { return hasDeviceSettings_; }
    std::string GetApplicationName() const { return applicationName_; }
    std::string GetCurrentLanguage() const { return currentLanguage_; }
    std::string GetInstalledFolder() const { return installedFolder_; }
    CKNGUID GetVideoDevice() const { return videoDevice_; }
    CKNGUID GetVideoDriver() const { return videoDriver_; }
    void GetVideoMode(std::int32_t& width, std::int32_t& height, std::int32_t& depth) const;
    // useDefaultDevice: both the video device and the video driver are all zero.
    void GetVideoFlags(bool& fsaa, bool& useDefaultDevice, bool& windowed) const;
    std::int32_t GetInputGuidCount() const { return static_cast<std::int32_t>(inputGuids_.size()); }
    bool GetInputGuid(std::int32_t index, CKNGUID& guid, std::int32_t& type) const;
    bool GetInputKey(std::int32_t index, std::int32_t& key, std::int32_t& device) const;

    // The number under which fileName, a configuration text in the installed folder, lists languageName
    // (ignoring case); -1 when the file cannot be read or parsed or does not list it.
    std::int32_t LookupLanguageId(const char* fileName, const char* languageName) const;
    // The root ("D:\") of the first CD-ROM drive whose volume label is label ignoring case; empty when none.
    std::string FindCDDriveByLabel(const char* label) const;

private:
    bool appInstalled_ = false;
    bool hasDeviceSettings_ = false;
    std::string applicationName_;
    std::string currentLanguage_;
    std::string installedFolder_;
    CKNGUID videoDevice_;
    CKNGUID videoDriver_;
    std::int32_t videoWidth_ = 0;
    std::int32_t videoHeight_ = 0;
    std::int32_t videoDepth_ = 0;
    bool windowed_ = false;
    bool fsaa_ = false;
    std::array<std::int32_t, kMaxInputKeys> inputKeys_{};
    std::array<std::int32_t, kMaxInputKeys> inputDevices_{};
    std::int32_t inputKeyCount_ = 0;
    std::vector<std::int32_t> inputGuidTypes_;
    std::vector<CKNGUID> inputGuids_;
};
