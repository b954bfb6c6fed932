#pragma once

#include "platform/Drives.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <string>

// Gives each test its own process-wide registry, filled from registry-file lines, and puts the host's
// registry and drive table back afterwards.
class RegistryFixture : public ::testing::Test {
protected:
    void SetUp() override { platform::Registry::Install(platform::Registry()); }
    void TearDown() override {
        platform::Registry::Reset();
        platform::ResetDrives();
    }

    static void InstallRegistry(const std::string& lines) {
        platform::Registry::Install(platform::Registry::Parse("REGEDIT4\n" + lines));
    }
};

inline constexpr const char* kInstallKey = "[HKEY_LOCAL_MACHINE\\Software\\OLM\\Autorun\\604]\n";
inline constexpr const char* kDeviceKey = "[HKEY_LOCAL_MACHINE\\Software\\OLM\\604]\n";
