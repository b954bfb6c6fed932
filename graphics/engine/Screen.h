#pragma once

#include "core/component/Interfaces.h"

#include <cstdint>

class IRVGraphicSystem;

// The display of the graphics engine (DisplayInterfaceId): its size and projection factors and the aspect.
class IRVDisplay : public IRVUnknown {
public:
    virtual void SetAspect(float aspect) = 0;
    virtual float GetAspectBase() const = 0;
    // Ignores the mode (the start of the game passes 2) and returns 0.
    virtual int32_t SetDisplayMode(int32_t mode) = 0;
};

// The graphics engine's display object.
class CScreen final : public IRVDisplay {
public:
    // Aspect 50.0, aspect base 0.
    explicit CScreen(IRVGraphicSystem* engine);

    // Forwarded to the graphics engine.
    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    // Aspect ratio index = trunc(base / aspect) when that is 1.5 or more, else 0.
    void SetAspect(float aspect) override;
    float GetAspectBase() const override { return aspectBase_; }
    int32_t SetDisplayMode(int32_t) override { return 0; }

    // Stores the display size; x factor = width x 4096 / 320 (x 0.75 when narrow), y factor = 9433 above 256
    // rows, else 4716, both 4.12 fixed point. Returns 1.
    int32_t SetMode(int32_t width, int32_t height, int32_t reserved, int32_t narrow);
    void BeginFrame() {}

    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    int32_t GetProjectionX() const { return projectionX_; }
    int32_t GetProjectionY() const { return projectionY_; }
    int32_t GetAspectRatioIndex() const { return aspectRatioIndex_; }
    float GetAspect() const { return aspect_; }

private:
    IRVGraphicSystem* engine_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t projectionX_ = 0;
    int32_t projectionY_ = 0;
    int32_t aspectRatioIndex_ = 0;
    float aspectBase_ = 0.0f;
    float aspect_ = 0.0f;
};
