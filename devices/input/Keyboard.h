#pragma once

#include "devices/input/DirectInput.h"
#include "platform/input/InputSystem.h"

#include <memory>
#include <vector>

// Room for key events between two updates.
inline constexpr std::size_t kKeyboardBufferSize = 1000;

// A keyboard: each key code plays at most one pad button. The arrows' buttons also move the stick bytes.
class CKeyboard final : public CDirectInput {
public:
    CKeyboard(const CKNGUID& instanceGuid, std::unique_ptr<platform::KeyboardDevice> device);

    // The fixed keys (number row and numeric pad for the face and shoulder buttons, Return cross, Escape
    // start), then the map's nine keys over them, later slots over earlier ones.
    bool Configure(const InputDeviceConfig& config) override;
    // Every key held now or pressed since the last update counts as down. While the device cannot be read
    // the previous values stay.
    void Update() override;

private:
    void ReacquireWhileLost();

    std::unique_ptr<platform::KeyboardDevice> device_;
    std::array<uint16_t, platform::kKeyCodeCount> keyTable_{};
    std::vector<platform::KeyEvent> events_;
};
