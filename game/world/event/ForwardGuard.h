#pragma once

// Marks an object busy while it passes a message on; a message that comes back to it meanwhile, through a
// cycle in the level's links, is dropped instead of recursing without end.
class ForwardGuard {
public:
    explicit ForwardGuard(bool& busy) : busy_(busy), entered_(!busy) { busy_ = true; }
    ~ForwardGuard() {
        if (entered_) {
            busy_ = false;
        }
    }
    ForwardGuard(const ForwardGuard&) = delete;
    ForwardGuard& operator=(const ForwardGuard&) = delete;

    // False when the object was busy already.
    bool Entered() const { return entered_; }

private:
    bool& busy_;
    bool entered_;
};
