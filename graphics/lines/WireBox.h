#pragma once

#include "graphics/system3d/Lines.h"

#include <array>

class C3DPSXSystem;

// The 3D system's wire box: twelve lines, the box's edges, made with the box. Like every line of this
// system it is never drawn.
class CWireBox {
public:
    static constexpr size_t kEdgeCount = 12;

    explicit CWireBox(C3DPSXSystem* owner);

    C3DLine& GetEdge(size_t index) { return edges_[index]; }

private:
    std::array<C3DLine, kEdgeCount> edges_;
};
