#pragma once

#include "core/component/ComponentRegistry.h"
#include "core/component/ComponentTable.h"
#include "core/component/EngineReset.h"
#include "core/resource/ResourceFactory.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

// Each test starts and ends with a fresh engine (an empty component table, root registry and resource-factory
// list among it), and runs on a manual millisecond clock. Nothing in the table is deleted by the reset: tests
// own what they register.
class FreshEngine : public ::testing::Test {
protected:
    FreshEngine() {
        ResetEngine();
        platform::InstallClock(&clock);
    }
    ~FreshEngine() override { ResetEngine(); }

    platform::ManualClock clock{1000};
};
