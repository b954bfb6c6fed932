/*
 * Sets up the program's services and hands control to RunApplication, whose result becomes the
 * exit code. Settings come first, then video, the renderer's preparation, sound, input and
 * devices, and the registrars run before the configuration is filled in. A failure to start video
 * ends the program with code 1, while unreadable settings or missing sound are only reported on
 * standard error. The services are locals of main, so they outlast the run and are destroyed in
 * reverse order, the window system after those built on it.
 */
#include "core/app/Application.h"
#include "core/app/CoreRegistrar.h"
#include "core/io/IORegistrar.h"
#include "core/scope/ScopeRegistrar.h"
#include "devices/sound/SoundRegistrar.h"
#include "game/front/registrar/GameRegistrar.h"
#include "graphics/engine/GraphicsRegistrar.h"
#include "menu/registrar/MenuRegistrar.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/audio/AudioServices.h"
#include "platform/audio/FolderDiscAudio.h"
#include "platform/audio/SdlAudioOutput.h"
#include "platform/input/SdlInputSystem.h"
#include "platform/window/SdlWindowSystem.h"
#include "programs/DeviceProvider.h"
#include "programs/ProgramFrame.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

// Sound output and the disc tracks (a "Music" folder beside the game); without an audio device the game
// runs silent.
class ProgramAudio {
public:
    explicit ProgramAudio(platform::WindowSystem& windows) {
        std::string error;
        output_ = platform::SdlAudioOutput::Open(error);
        if (!output_) {
            std::fprintf(stderr, "%s: no sound: %s\n", VARN5_PROGRAM_NAME, error.c_str());
            return;
        }
        platform::InstallMixer(&output_->GetMixer());
        // When the lookup finds no folder, the plain path is used, so the disc audio is made
        // either way.
        const std::filesystem::path here = std::filesystem::current_path();
        disc_.emplace(output_->GetMixer(), platform::FindInFolder(here, "Music").value_or(here / "Music"),
                      windows);
        platform::InstallDiscAudio(&*disc_);
    }
    ~ProgramAudio() {
        // The installed pointers are cleared while their objects still exist, the disc audio first
        // because it is built on the mixer. After an early return in the constructor both are
        // simply null again.
        platform::InstallDiscAudio(nullptr);
        platform::InstallMixer(nullptr);
    }
    ProgramAudio(const ProgramAudio&) = delete;
    ProgramAudio& operator=(const ProgramAudio&) = delete;

private:
    // Has to stay declared ahead of disc_: members are destroyed in reverse, so the disc audio
    // goes before the mixer it uses.
    std::unique_ptr<platform::SdlAudioOutput> output_;
    std::optional<platform::FolderDiscAudio> disc_;
};

} // namespace

int main() {
    // The settings are read once, here; without them the game runs on its defaults.
    std::string problem;
    platform::Registry::Install(platform::Registry::LoadFile(platform::Registry::DefaultPath(), problem));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: %s; the default settings are used\n", VARN5_PROGRAM_NAME, problem.c_str());
    }

    std::string error;
    std::unique_ptr<platform::SdlWindowSystem> windows = platform::SdlWindowSystem::Open(error);
    if (!windows) {
        std::fprintf(stderr, "%s: no video: %s\n", VARN5_PROGRAM_NAME, error.c_str());
        return 1;
    }
    PrepareProgramWindows(*windows);
    ProgramAudio audio(*windows);
    platform::SdlInputSystem input;
    ProgramDevices devices(input, *windows);

    // The library registrars, in their fixed order.
    RegisterGameLibrary(*windows);
    RegisterCoreLibrary();
    // The callback delays making the frame until the main window exists. It captures the local by
    // reference, so it may only be called while main is running.
    RegisterGraphicsLibrary(DisplaySetup{windows.get(), [&windows] { return MakeProgramFrame(*windows); }},
                            &ProgramSurfaces());
    RegisterHighLevelGraphicsLibrary();
    RegisterIOLibrary();
    RegisterMenuLibrary();
    RegisterScopeLibrary();
    RegisterSoundLibrary(*windows);

    ApplicationConfig config;
    // The configuration holds plain pointers to locals and owns none of them.
    config.windows = windows.get();
    config.devices = &devices;
    config.openDisplay = OpenGraphicsDisplay;
    config.startGame = StartGameWorld;
    return RunApplication(config);
}
