#pragma once

#include "tools/archive/AnimationRecords.h"
#include "tools/archive/RecordBuilder.h"

// Record builders of the level cameras (10102-10104) and the backmap (10401). A reference left at its
// default index 0 with `present` false is stored as 0 (absent).
namespace archive {

struct OptionalReference {
    Reference reference;
    bool present = false;
    uint32_t Encode() const { return present ? reference.Encode() : 0; }
};

// The effects both spline cameras drive by the track time.
struct SplineCamEffects {
    OptionalReference farDistance;     // animated float
    OptionalReference depthFadeSwitch; // animated bool
    OptionalReference depthFadeStart;  // animated float
    OptionalReference emitter;
    OptionalReference emissionSwitch; // animated bool
    Pose emissionPose;
    float emissionHeight = 0.0f;
    float emissionDistance = 0.0f;
    float emissionRadius = 0.0f;
};

struct OneSplineCam {
    Reference cameraVisual;
    Reference followedActor;
    Reference path; // a transformation with a position path
    float lookAtHeight = 0.0f;
    float cameraHeight = 0.0f;
    float parameterOffset = 0.0f;
    float lookAheadDistance = 0.0f;
    SplineCamEffects effects;
};
RecordBuilder OneSplineCamRecord(const OneSplineCam& camera);

struct TwoSplineCam {
    Reference cameraVisual;
    Reference railStart; // transformations sampled at the track time
    Reference railEnd;
    Reference followedActor;
    Reference path;
    float lookAtHeight = 0.0f;
    OptionalReference freeLookSwitch;
    SplineCamEffects effects;
};
RecordBuilder TwoSplineCamRecord(const TwoSplineCam& camera);

struct SpectatorCam {
    Reference startPlacement; // a transformation
    Reference cameraVisual;
    float moveGain = 1.0f;
    float turnGain = 1.0f;
    int32_t damping = 90;
    bool invert = false;
};
RecordBuilder SpectatorCamRecord(const SpectatorCam& camera);

struct Backmap {
    Reference visual;
    bool headingRelative = false;
    float farDistance = 100000.0f;
    Float3 offset{};
    OptionalReference visibilitySwitch; // animated bool
};
RecordBuilder BackmapRecord(const Backmap& backmap);

} // namespace archive
