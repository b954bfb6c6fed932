/*
 * Keeps two separate random sequences, so draws for lists do not shift those for samples; both
 * begin at the same seed.
 */
#include "game/world/event/EventRandom.h"

#include "game/world/event/RandomNext.h"

namespace {

uint32_t listState = kRandomNextSeed;
uint32_t sampleState = kRandomNextSeed;

} // namespace

uint32_t NextListRandom() {
    return RandomNext(listState);
}

uint32_t NextSampleRandom() {
    return RandomNext(sampleState);
}

void ResetEventRandom() {
    listState = kRandomNextSeed;
    sampleState = kRandomNextSeed;
}
