#pragma once

#include <memory>

namespace platform {

// The one shader program of the device. Vertex inputs: 0 position (x, y, z, and rhw for pre-transformed
// vertices), 1 colour (BGRA bytes), 2 texture position. It converts the device's conventions (pixel centres
// on whole numbers, top row first, depth 0 .. w) into GL's.
class GpuProgram {
public:
    // Null when the shaders do not build.
    static std::unique_ptr<GpuProgram> Create();
    ~GpuProgram();
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;

    struct Uniforms {
        const float* matrix; // world x view x projection, row-vector form
        bool pretransformed;
        float viewportX; // the viewport, in pixels of the render target
        float viewportY;
        float viewportWidth;
        float viewportHeight;
        bool textured;
        bool modulate;
        bool alphaTest;
        float alphaReference; // 0..255
    };

    // Makes the program current with these values.
    void Use(const Uniforms& uniforms) const;

private:
    explicit GpuProgram(unsigned name);

    unsigned name_;
    int matrix_;
    int pretransformed_;
    int viewport_;
    int textured_;
    int modulate_;
    int alphaTest_;
    int alphaReference_;
    int texture_;
};

} // namespace platform
