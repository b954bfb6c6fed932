/*
 * Checks the graphic engine as a message hub, as the owner of settings and screen, and as the
 * component that opens and releases the display. EngineTest works on the engine its base fixture
 * provides and attaches RecordingClient objects to see which messages arrive, with what sender and
 * in what order. OpenDisplayTest instead registers the graphics libraries itself, with a factory
 * that makes a recording frame, so it can choose whether Init succeeds. There the order is
 * Register, OpenGraphicsDisplay, then ShutdownComponents.
 */
#include "core/app/SystemServer.h"
#include "core/stream/TextureUpload.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/engine/GraphicsRegistrar.h"
#include "graphics/engine/Screen.h"
#include "platform/window/HeadlessWindowSystem.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/support/RecordingRenderFrame.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Records what reaches it and, optionally, does something on each message.
class RecordingClient final : public IRVClient {
public:
    // The log is shared and not owned, so it must outlive the client. With a null log only
    // received is filled.
    explicit RecordingClient(std::vector<std::string>* log = nullptr, std::string name = "")
        : log_(log), name_(name) {}
    int32_t QueryInterface(uint32_t, void** out) override { return AnswerInterface(out, nullptr); }
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override {
        received.push_back({sender, message, p1, p2});
        if (log_) {
            log_->push_back(name_);
        }
        // Runs after the message is stored, so a callback that changes the engine's client list
        // does not lose this delivery.
        if (onReceive) {
            onReceive();
        }
        return 0;
    }

    struct Message {
        IRVUnknown* sender;
        uint32_t message;
        uintptr_t p1;
        uintptr_t p2;
    };
    std::vector<Message> received;
    std::function<void()> onReceive;

private:
    std::vector<std::string>* log_;
    std::string name_;
};

class EngineTest : public gfxtest::GraphicsTest {};

TEST_F(EngineTest, AnswersItsInterfaces) {
    for (uint32_t id : {0x4010100u, 0x1000100u, 0x1000200u, 0x1000500u}) {
        EXPECT_EQ(QueryAs<IRVGraphicSystem>(engine, id), engine);
    }
    EXPECT_EQ(QueryAs<IRVDisplay>(engine, DisplayInterfaceId), engine->GetDisplay());
    EXPECT_EQ(QueryAs<IRV3DSystem>(engine, System3DInterfaceId), &System());
    // Starts non-null so that the reset to null on an unknown id can be seen.
    void* out = engine;
    EXPECT_EQ(engine->QueryInterface(0x4000999, &out), 0);
    EXPECT_EQ(out, nullptr);
    // A null out pointer is allowed and only asks whether the interface is there.
    EXPECT_EQ(engine->QueryInterface(DisplayInterfaceId, nullptr), 1);
    // The display and the 3D system forward to the engine.
    EXPECT_EQ(QueryAs<IRV3DSystem>(engine->GetDisplay(), System3DInterfaceId), &System());
    EXPECT_EQ(QueryAs<IRVGraphicSystem>(&System(), GraphicSystemInterfaceId), engine);
    EXPECT_EQ(System().GetGraphicSystem(), engine);
    EXPECT_EQ(System().GetDisplay(), engine->GetDisplay());
}

TEST_F(EngineTest, DeliversByMessageMaskWithoutParameters) {
    RecordingClient sharing, render, other;
    engine->Register(&sharing, 0x1000003);
    engine->Register(&render, static_cast<int32_t>(RenderMessage));
    engine->Register(&other, 0x4);
    // The 7 and 8 must not reach the clients: Receive passes the message on with zero parameters,
    // while Broadcast below keeps its 5 and 6. Both replace the null sender by the engine.
    engine->Receive(nullptr, FrameTickMessage, 7, 8);
    ASSERT_EQ(sharing.received.size(), 1u);
    EXPECT_EQ(sharing.received[0].sender, engine);
    EXPECT_EQ(sharing.received[0].message, FrameTickMessage);
    EXPECT_EQ(sharing.received[0].p1, 0u);
    EXPECT_EQ(sharing.received[0].p2, 0u);
    EXPECT_EQ(render.received.size(), 1u); // 0x1000003 shares bit 0 with the tick
    // The mask 0x4 shares no bit with the tick, so this client stays silent until message 0x4 is
    // broadcast.
    EXPECT_TRUE(other.received.empty());
    engine->Broadcast(nullptr, 0x4, 5, 6);
    ASSERT_EQ(other.received.size(), 1u);
    EXPECT_EQ(other.received[0].p1, 5u);
    EXPECT_EQ(other.received[0].sender, engine);
}

TEST_F(EngineTest, ClientsMayLeaveDuringABroadcast) {
    RecordingClient first, second, third;
    // The first client removes the second while the broadcast is still running. The second must
    // then be passed over, and the third must neither be skipped nor called twice because the list
    // became shorter.
    first.onReceive = [&] { engine->Unregister(&second); };
    engine->Register(&first, -1);
    engine->Register(&second, -1);
    engine->Register(&third, -1);
    RecordingClient stranger;
    // Removing a client that was never registered is harmless and returns 0.
    EXPECT_EQ(engine->Unregister(&stranger), 0);
    engine->Broadcast(nullptr, 1, 0, 0);
    EXPECT_EQ(first.received.size(), 1u);
    EXPECT_TRUE(second.received.empty());
    EXPECT_EQ(third.received.size(), 1u);
}

TEST_F(EngineTest, RenderReachesTheClientsAfterThePresent) {
    RecordingRenderFrame frame;
    // The client writes into the frame's own call list, so one vector shows how drawing calls and
    // deliveries interleave.
    std::vector<std::string>& log = frame.calls;
    RecordingClient client(&log, "client");
    engine->Register(&client, -1);
    engine->Receive(nullptr, FrameTickMessage, 0, 0);
    engine->Receive(nullptr, RenderMessage, 0, 0);
    // The first "client" is the tick, delivered after the background is cleared. The second is the
    // render message, delivered only once the frame has been presented.
    const std::vector<std::string> order = {"BeginFrame",    "ClearBackground",  "client",
                                            "SetProjection", "SetViewMatrix4x4", "SetViewMatrix3x4",
                                            "EndScene",      "Present",          "client"};
    EXPECT_EQ(log, order);
}

TEST_F(EngineTest, SystemStartRegistersWithTheSystemServer) {
    CSystemServer server;
    RegisterComponent(SystemServerId, &server, 0);
    engine->Receive(nullptr, SystemStartMessage, 0, 0);
    ASSERT_EQ(server.GetClientCount(), 1u);
    EXPECT_EQ(server.GetClient(0), engine);
    // The destructor has to take the engine off the server's list, or the server would keep a
    // dangling client. The member is cleared because the object is gone.
    delete engine;
    engine = nullptr;
    EXPECT_EQ(server.GetClientCount(), 0u);
}

TEST_F(EngineTest, KeepsTheSevenSettings) {
    const GraphicsSettings* settings = engine->GetSettings();
    EXPECT_EQ(settings->Int(0), 0);
    EXPECT_EQ(settings->words[1], 0x00FFFFFFu);
    EXPECT_EQ(settings->Float(2), 1.0f);
    EXPECT_EQ(settings->Float(3), 0.0f);
    EXPECT_EQ(settings->Float(4), 1.0f);
    EXPECT_EQ(settings->Int(6), 0);
    engine->SetSettingInt(0, 1);
    engine->SetSettingFloat(3, 1000.0f);
    EXPECT_EQ(engine->GetSettingInt(0), 1);
    EXPECT_EQ(engine->GetSettingFloat(3), 1000.0f);
    // Valid indices are 0 to 6. Writes on either side of that range are dropped and reads there
    // give zero.
    engine->SetSettingInt(7, 5);
    engine->SetSettingFloat(-1, 5.0f);
    EXPECT_EQ(engine->GetSettingInt(7), 0);
    EXPECT_EQ(engine->GetSettingFloat(-1), 0.0f);
}

TEST_F(EngineTest, ScreenModeAndAspect) {
    CScreen& screen = engine->GetScreen();
    const struct {
        int32_t width, height, narrow, x, y;
    } cases[] = {{640, 480, 0, 8192, 9433}, {640, 240, 1, 6144, 4716}, {320, 256, 0, 4096, 4716}};
    for (const auto& c : cases) {
        EXPECT_EQ(screen.SetMode(c.width, c.height, 0, c.narrow), 1);
        EXPECT_EQ(screen.GetProjectionX(), c.x);
        EXPECT_EQ(screen.GetProjectionY(), c.y);
        EXPECT_EQ(screen.GetWidth(), c.width);
    }
    EXPECT_EQ(screen.GetAspect(), 50.0f);
    EXPECT_EQ(screen.GetAspectBase(), 0.0f);
    EXPECT_EQ(screen.GetAspectRatioIndex(), 0);
}

class OpenDisplayTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the window and the surface builder handed to the
    // library still exist during shutdown.
    ~OpenDisplayTest() override {
        ShutdownComponents();
        ResetEngine();
    }

    // Nothing is opened here: the frame is made only when the display is opened. An initResult of
    // 0 makes the frame's Init report failure.
    void Register(int32_t initResult) {
        DisplaySetup setup;
        setup.window = &window;
        setup.makeFrame = [this, initResult] {
            ++made;
            auto frame = std::make_unique<RecordingRenderFrame>();
            frame->initResult = initResult;
            // Ownership leaves with the returned pointer; this raw copy is for looking only and is
            // valid until the library releases the frame.
            this->frame = frame.get();
            return frame;
        };
        ResetEngine();
        RegisterGraphicsLibrary(std::move(setup), &surfaces);
        RegisterHighLevelGraphicsLibrary();
        InitializeComponents();
    }

    IRVGraphicSystem* Engine() {
        return GetInterfaceAs<IRVGraphicSystem>(GraphicEngineComponentId, GraphicSystemInterfaceId);
    }

    platform::HeadlessWindowSystem window;
    gfxtest::RecordingSurfaceBuilder surfaces;
    RecordingRenderFrame* frame = nullptr;
    int made = 0;
};

TEST_F(OpenDisplayTest, MakesTheFrameOnceAndSizesTheScreen) {
    Register(1);
    EXPECT_EQ(GetResourceFactoryCount(), 2u);
    EXPECT_EQ(GetSurfaceBuilder(), &surfaces);
    OpenGraphicsDisplay();
    ASSERT_EQ(made, 1);
    EXPECT_EQ(frame->calls, std::vector<std::string>{"Init"});
    EXPECT_EQ(GetTextureUpload(), frame);
    auto* screen = static_cast<CScreen*>(Engine()->GetDisplay());
    EXPECT_EQ(screen->GetWidth(), 640);
    EXPECT_EQ(screen->GetHeight(), 480);
    EXPECT_EQ(screen->GetProjectionX(), 8192);
    // Opening again hands back the 3D system without calling the factory a second time.
    EXPECT_EQ(Engine()->OpenDisplay(640, 480, 16), QueryAs<IRV3DSystem>(Engine(), System3DInterfaceId));
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(window.PollEvent());
}

TEST_F(OpenDisplayTest, AFailedSetUpPostsQuitWithCodeOne) {
    Register(0);
    OpenGraphicsDisplay();
    const std::optional<platform::WindowEvent> event = window.PollEvent();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->type, platform::WindowEventType::Quit);
    EXPECT_EQ(event->code, 1);
}

TEST_F(OpenDisplayTest, ShutdownReleasesTheFrame) {
    Register(1);
    OpenGraphicsDisplay();
    // The pointers are compared while the frame is alive; after the shutdown only the global
    // getters are asked, not the frame.
    ASSERT_EQ(GetRenderFrame(), frame);
    ShutdownComponents();
    EXPECT_EQ(GetRenderFrame(), nullptr);
    EXPECT_EQ(GetTextureUpload(), nullptr);
}

} // namespace
