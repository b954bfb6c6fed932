#pragma once

#include "core/component/ComponentRegistry.h"
#include "core/component/ComponentTable.h"
#include "core/resource/ResourceFactory.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

// Each test starts and ends with an empty component table, root registry and resource-factory list, and runs
// on a manual millisecond clock. Nothing in the table is deleted by the reset: tests own what they register.
class FreshEngine : public ::testing::Test {
protected:
    FreshEngine() {
        ResetEngine();
        platform::InstallClock(&clock);
    }
    ~FreshEngine() override {
        ResetEngine();
        platform::InstallClock(nullptr);
    }

    static void ResetEngine() {
        ResetComponentTable();
        CComponentRegistry::Instance().RemoveAll();
        ResetResourceFactories();
    }

    platform::ManualClock clock{1000};
};
