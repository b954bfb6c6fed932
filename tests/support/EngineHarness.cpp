#include "tests/support/EngineHarness.h"

#include "core/app/CoreRegistrar.h"
#include "core/component/ComponentTable.h"
#include "core/component/EngineReset.h"
#include "platform/Registry.h"

EngineHarness::EngineHarness(LibraryRegistrar firstRegistrar) {
    ResetEngine();
    platform::InstallClock(&clock_);
    platform::Registry::Install(platform::Registry{});
    config_.windows = &window_;
    if (firstRegistrar) {
        firstRegistrar(window_);
    }
    RegisterCoreLibrary();
}

EngineHarness::~EngineHarness() {
    ShutdownComponents();
    application_.reset();
    // Shutting down empties the slots of what it deleted; what is left never started. Later entries go first,
    // as components may still look up earlier ones while they are destroyed.
    for (size_t i = GetComponentCount(); i-- > 0;) {
        delete GetComponentEntry(i).instance;
    }
    ResetEngine();
}

std::optional<int> EngineHarness::Start() {
    application_ = std::make_unique<CApplication>(config_);
    return application_->Start();
}

std::optional<int> EngineHarness::Run(int passes, uint32_t millisecondsPerPass) {
    for (int pass = 0; pass < passes; ++pass) {
        clock_.Advance(millisecondsPerPass);
        if (std::optional<int> exitCode = application_->Step()) {
            return exitCode;
        }
    }
    return std::nullopt;
}
