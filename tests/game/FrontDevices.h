#pragma once

#include "core/io/Devices.h"
#include "core/io/Location.h"
#include "core/io/MemoryCard.h"
#include "devices/input/ControllerEngine.h"
#include "devices/input/HighLevelController.h"
#include "devices/movie/MovieStreamDevice.h"
#include "platform/input/ScriptedInputSystem.h"
#include "platform/window/WindowSystem.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// What the scripted movie streamers of a test were asked to do.
struct MovieLog {
    // Frames a started movie shows before it ends.
    int32_t length = 5;
    int32_t created = 0;
    int32_t destroyed = 0;
    int32_t starts = 0;
    int32_t stops = 0;
    int32_t shown = 0;
    uint32_t soundTrack = UINT32_MAX;
    std::array<uint32_t, 5> setup{};
    std::string location;
};

// A movie streamer that shows the log's length of frames, one per update, then ends.
class ScriptedMovieStreamer final : public IRVMovieStreamDevice {
public:
    explicit ScriptedMovieStreamer(MovieLog& log) : log_(log) { ++log_.created; }
    ~ScriptedMovieStreamer() override { ++log_.destroyed; }
    ScriptedMovieStreamer(const ScriptedMovieStreamer&) = delete;
    ScriptedMovieStreamer& operator=(const ScriptedMovieStreamer&) = delete;

    void StartStream(IRVLocation* location, IRVStreamReceiver*, uint32_t) override {
        ++log_.starts;
        log_.location = location ? location->GetName() : "";
        left_ = log_.length;
    }
    void Stop() override {
        ++log_.stops;
        left_ = 0;
    }
    void Finish() override { left_ = 0; }
    int32_t IsBusy() override { return left_ > 0 ? 1 : 0; }
    int32_t IsIdle() override { return left_ > 0 ? 0 : 1; }
    void Update() override {
        if (left_ > 0) {
            --left_;
            ++log_.shown;
        }
    }
    uint32_t Read(void*, uint32_t) override { return 0; }
    void Setup(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) override {
        log_.setup = {a, b, c, d, e};
    }
    void SetSoundTrack(uint32_t track) override { log_.soundTrack = track; }
    IRVLocation* OpenMovieFile(const char*) override { return nullptr; }

private:
    MovieLog& log_;
    int32_t left_ = 0;
};

// The devices of the front-end tests: a keyboard, the pad messages, the memory card of the current folder
// and scripted movie streamers (none while withMovies is false). The controller engine reports to the
// windows, which the test sets before the engine starts.
class FrontDevices final : public IRVDeviceProvider {
public:
    std::unique_ptr<IRVControllerEngine> CreateControllerEngine() override {
        return std::make_unique<CControllerEngine>(input, *windows);
    }
    std::unique_ptr<IMemoryCard> CreateMemoryCard() override { return std::make_unique<CMemoryCardPC>(); }
    std::unique_ptr<IRVHighLevelController> CreateHighLevelController() override {
        return std::make_unique<CRVHighLevelController>();
    }
    std::unique_ptr<IRVStreamDevice> CreateMovieStreamer() override {
        return withMovies ? std::make_unique<ScriptedMovieStreamer>(movies) : nullptr;
    }

    platform::ScriptedInputSystem input;
    platform::ScriptedKeyboard& keyboard = input.AttachKeyboard();
    MovieLog movies;
    bool withMovies = true;
    platform::WindowSystem* windows = nullptr;
};

// Comes before the engine in a fixture's bases, so that the devices outlive the engine's teardown.
struct FrontDevicesHolder {
    FrontDevices devices;
};
