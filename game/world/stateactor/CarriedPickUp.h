#pragma once

// What a state actor asks of the power-ups it carries: they share its activity window and hide whenever it
// becomes active. Carried objects that are not power-ups only hear SpawnAtSenderMessage.
class ICarriedPickUp {
public:
    virtual ~ICarriedPickUp() = default;
    virtual void Hide() = 0;
    // The window in thousandths of the track time.
    virtual void SetActivityWindow(float start, float end) = 0;
};
