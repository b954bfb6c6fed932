#pragma once

#include "foundation/math/Vector3.h"

class IBehaviorActor;
class IRVActor;

// The motion rules the behaviours share. Headings are in turns about the up axis z.
struct HeadingRates {
    float zeroError; // turns per second at no heading error
    float halfTurn;  // turns per second at a half-turn error
};

// Turns the heading toward the desired one (in (-0.5, 0.5]) by at most dt x the rate of the error, keeping
// it in [0, 1]; returns the error, the shortest signed difference from the old heading.
float TurnHeading(float& heading, float desired, const HeadingRates& rates, float dt);

// The heading of a direction in the x-y plane, in (-0.5, 0.5].
float HeadingOf(float x, float y);

// The forward speed at an error: full at 0, halfTurn at half a turn.
float SpeedAtError(float speed, float halfTurnSpeed, float error);

// The actor's heading as the behaviours count it (its rotation's angle about z less a quarter turn).
float ActorHeading(IBehaviorActor& actor);

// Poses the actor's main character, when it has one, at the actor's transform.
void PlaceCharacter(IBehaviorActor& actor);

// Turns the actor to the heading and places its character.
void FaceHeading(IBehaviorActor& actor, float heading);

// Raises the far event beyond far and then the near event inside near, each only when the actor's state
// listens to it; true when one of them changed the state.
bool RaiseDistanceEvents(IBehaviorActor& actor, float distance, float farDistance, float nearDistance);

// a - b with z := 0.
Vector3 FlatDifference(const Vector3& a, const Vector3& b);

bool IsZeroVector(const Vector3& v);

// |x| + |y| of a vector.
float PlanarManhattan(const Vector3& v);

// The heading a behaviour turns its actor by on the spot toward a target, and where the target stood the
// frame before.
struct TargetFacing {
    // From the actor's heading and the target's position (when there is a target); the animation restarts.
    void Begin(IBehaviorActor& actor, IRVActor* target);
    // This frame's position of the target and its flat difference from the actor; false when there is no
    // target, a distance event changed the state, or there is nothing to turn by (the target stands on the
    // actor, or no time passed).
    bool Sight(IBehaviorActor& actor, IRVActor* target, float dt, float farDistance, float nearDistance,
               Vector3& targetPosition, Vector3& difference) const;
    // Turns the actor toward the direction (x, y) and keeps the target's position for the next frame.
    void Turn(IBehaviorActor& actor, float x, float y, const HeadingRates& rates, float dt,
              const Vector3& targetPosition);

    float heading = 0.0f;
    Vector3 previousTarget{};
};
