#include "core/app/Application.h"
#include "core/app/CoreRegistrar.h"
#include "platform/window/SdlWindowSystem.h"

#include <cstdio>
#include <memory>
#include <string>

int main() {
    // The library registrars, in their fixed order.
    RegisterCoreLibrary();

    std::string error;
    std::unique_ptr<platform::SdlWindowSystem> windows = platform::SdlWindowSystem::Open(error);
    if (!windows) {
        std::fprintf(stderr, "%s: no video: %s\n", VARN5_PROGRAM_NAME, error.c_str());
        return 1;
    }
    ApplicationConfig config;
    config.windows = windows.get();
    return RunApplication(config);
}
