#pragma once

#include <cstdint>

class IRVActor;
struct ObjectTransform;

// Where an event acts on an actor: the pose of a part of its character (part not -1 and a character that
// has the part), else the actor's own transform.
const ObjectTransform* PartPlacement(IRVActor& actor, int32_t part);
