#pragma once

#include "platform/Registry.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "tools/demo/DemoScene.h"

#include <filesystem>

// The demo's scene read from the source folder (VARN5_DEMO_SOURCE), with its language files of the display,
// the input and the language list written into the installation folder and its registry installed.
inline demo::DemoScene InstallDemoSource(const testing_support::TempFolder& folder) {
    const std::filesystem::path source = VARN5_DEMO_SOURCE;
    demo::DemoScene scene = demo::ReadDemoScene(source / "scene.txt");
    folder.Write("Render.lan", ReadFile(source / "Render.lan"));
    folder.Write("input.lan", ReadFile(source / "input.lan"));
    folder.Write("LanguageID.txt", ReadFile(source / "LanguageID.txt"));
    platform::Registry::Install(platform::Registry::Parse(ReadFile(source / "registry.reg")));
    return scene;
}
