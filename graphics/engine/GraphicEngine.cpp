/*
 * Owns the screen, the 2D and 3D systems and the render frame, and passes the messages it receives
 * on to its registered clients. It joins the system server on SystemStartMessage, and from then on
 * frame ticks prepare the screen and the 3D system while render messages draw 2D and then 3D. The
 * render frame does not exist until the first OpenDisplay, which builds it through the setup's
 * makeFrame.
 */
#include "graphics/engine/GraphicEngine.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/stream/TextureUpload.h"
#include "foundation/util/Trace.h"
#include "graphics/RenderFrame.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/engine/Screen.h"
#include "graphics/system2d/2DSystem.h"
#include "graphics/system3d/3DSystem.h"
#include "platform/window/WindowSystem.h"

#include <bit>

namespace {

constexpr int32_t kRenderHeapBytes = 0x40000;

bool ValidSetting(int32_t index) {
    return index >= 0 && index < GraphicsSettings::kCount;
}

} // namespace

CGraphicEngine::CGraphicEngine(DisplaySetup setup) : setup_(std::move(setup)) {
    screen_ = std::make_unique<CScreen>(this);
    system2d_ = std::make_unique<C2DSystem>(this);
    system3d_ = std::make_unique<C3DPSXSystem>(this);
}

// The order matters: the engine leaves the server first so that no message reaches it half torn
// down, and the frame goes before the display, which must outlive it. The texture upload target is
// cleared only if it is still this frame, since another may have been set since.
CGraphicEngine::~CGraphicEngine() {
    if (systemServer_) {
        systemServer_->Unregister(this);
    }
    DeleteAllNodes(clients_);
    system3d_.reset();
    system2d_.reset();
    if (frame_.frame && GetTextureUpload() == frame_.frame.get()) {
        SetTextureUpload(nullptr);
    }
    frame_.frame.reset();
    frame_.display.reset();
    screen_.reset();
}

// The first four ids answer with the engine itself, and the other three with the parts it owns, so
// a caller can reach the display, 2D or 3D system through the engine's component id.
int32_t CGraphicEngine::QueryInterface(uint32_t interfaceId, void** out) {
    IRVGraphicSystem* self = this;
    return AnswerInterface(interfaceId, out,
                           {{IRVUnknownId, self},
                            {IRVClientId, self},
                            {IRVComponentServerId, self},
                            {GraphicSystemInterfaceId, self},
                            {DisplayInterfaceId, static_cast<IRVDisplay*>(screen_.get())},
                            {System2DInterfaceId, static_cast<IRV2DSystem*>(system2d_.get())},
                            {System3DInterfaceId, static_cast<IRV3DSystem*>(system3d_.get())}});
}

uintptr_t CGraphicEngine::Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) {
    switch (message) {
    case FrameTickMessage:
        screen_->BeginFrame();
        system3d_->BeginFrame();
        break;
    case RenderMessage:
        system2d_->Render2D();
        system3d_->Render();
        break;
    case SystemStartMessage:
        systemServer_ = GetInterfaceAs<IRVComponentServer>(SystemServerId, IRVComponentServerId);
        if (systemServer_) {
            systemServer_->Register(this, 0);
        }
        break;
    default:
        break;
    }
    // Clients hear the message after the engine's own work for it, so on a frame tick the screen
    // and the 3D system have already begun the frame. The parameters are not passed on; clients
    // get zeros.
    Broadcast(this, message, 0, 0);
    return 0;
}

// Duplicates are not checked: a client registered twice has two nodes, is called once for each
// whose mask matches, and needs two Unregister calls to leave.
int32_t CGraphicEngine::Register(IRVClient* client, int32_t mask) {
    clients_.Insert(new SClientList(client, static_cast<uint32_t>(mask)), 0);
    return 1;
}

int32_t CGraphicEngine::Unregister(IRVClient* client) {
    SClientList* node = FindNode<SClientList>(clients_, [&](SClientList* n) { return n->client == client; });
    if (!node) {
        return 0;
    }
    clients_.Remove(node);
    delete node;
    return 1;
}

uintptr_t CGraphicEngine::Broadcast(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t p2) {
    ForEachNode<SClientList>(clients_, [&](SClientList* node) {
        // One shared bit is enough for delivery, so a client registered with mask 0 receives
        // nothing.
        if ((node->mask & message) != 0) {
            node->client->Receive(this, message, p1, p2);
        }
    });
    return 0;
}

IRVDisplay* CGraphicEngine::GetDisplay() {
    return screen_.get();
}

void CGraphicEngine::SetSettingInt(int32_t index, int32_t value) {
    if (ValidSetting(index)) {
        settings_.words[index] = static_cast<uint32_t>(value);
    }
}

void CGraphicEngine::SetSettingFloat(int32_t index, float value) {
    if (ValidSetting(index)) {
        // Keeps the float's bit pattern in the shared word array: 1.0f is stored as 0x3F800000,
        // not as 1.
        settings_.words[index] = std::bit_cast<uint32_t>(value);
    }
}

int32_t CGraphicEngine::GetSettingInt(int32_t index) const {
    return ValidSetting(index) ? settings_.Int(index) : 0;
}

float CGraphicEngine::GetSettingFloat(int32_t index) const {
    return ValidSetting(index) ? settings_.Float(index) : 0.0f;
}

IRV3DSystem* CGraphicEngine::OpenDisplay(int32_t width, int32_t height, int32_t bitsPerPixel) {
    // Only the first successful creation uses the requested size; later calls change nothing and
    // return the 3D system. If no frame could be made, the next call tries again.
    if (!frame_.frame) {
        if (setup_.makeFrame && setup_.window) {
            frame_ = setup_.makeFrame();
        }
        RenderFrame* frame = frame_.frame.get();
        if (!frame) {
            Trace("CGraphicEngine::OpenDisplay: no render frame\n");
            return system3d_.get();
        }
        SetTextureUpload(frame);
        // A failed Init posts a quit but keeps the frame, so a later call does not retry it.
        if (!frame->Init(*setup_.window, width, height, bitsPerPixel, kRenderHeapBytes, 0, 0, 0)) {
            setup_.window->PostQuit(1);
        }
        // The screen takes the size the frame reports, which need not be the one requested.
        screen_->SetMode(frame->GetWidth(), frame->GetHeight(), 0, 0);
    }
    return system3d_.get();
}
