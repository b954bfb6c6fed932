#pragma once

#include <cstdint>

// A short scale curve of 21 steps played at 50 steps per second: it overshoots to nearly 2 and settles at 1.
class PopInAnimation {
public:
    static constexpr int32_t kStepCount = 21;
    static constexpr int32_t kStepsPerSecond = 50;

    // With looping, a run past the last step goes back to the loop-back step.
    void SetLoop(int32_t loopBack) {
        loop_ = true;
        loopBack_ = loopBack;
    }
    void Restart() {
        time_ = 0;
        playing_ = true;
        done_ = false;
    }
    void Advance(int32_t milliseconds);
    bool IsPlaying() const { return playing_; }
    int32_t Step() const;
    float Scale() const;

private:
    bool loop_ = false;
    int32_t loopBack_ = 0;
    bool playing_ = false;
    bool done_ = false;
    int32_t time_ = 0;
};
