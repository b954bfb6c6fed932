#pragma once

#include "foundation/math/Vector3.h"

class ICollD;
struct GroundSurface;

// The record a physic body's owner keeps; the body descriptor's GetBodyState returns it. The owner sets the
// two heights; the physic collision system writes the rest every frame it moves the body.
struct BodyState {
    // Height of the body's top above its position.
    float headHeight = 0.0f;
    // How far above its feet the body may step onto an obstacle or ground.
    float stepHeight = 0.0f;
    // The height the body was put on or tested against.
    float groundZ = 0.0f;
    // Lowest obstacle bottom above the head, kNoCeiling when none.
    float ceilingZ = 0.0f;
    // The obstacle the body stands on; carries the body along next frame.
    const ICollD* support = nullptr;
    // The body's position along the support's x and y axes, written by the carry.
    float localX = 0.0f;
    float localY = 0.0f;
    // Surface of the ground or obstacle under the body.
    const GroundSurface* surface = nullptr;
    // Normal of the ground triangle, (0, 0, 1) on an obstacle top.
    Vector3 groundNormal{0.0f, 0.0f, 1.0f};
};

inline constexpr float kNoCeiling = 100000.0f;
