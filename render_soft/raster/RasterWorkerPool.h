#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

// Work split into bands 0 .. count - 1 that may run at the same time on different threads.
class BandWork {
public:
    virtual void RunBand(int32_t band) = 0;

protected:
    ~BandWork() = default;
};

// Threads started once that run one band each of the work they are given; the calling thread runs band 0.
class RasterWorkerPool {
public:
    // bandCount bands, so bandCount - 1 threads of the pool's own.
    explicit RasterWorkerPool(int32_t bandCount);
    ~RasterWorkerPool();
    RasterWorkerPool(const RasterWorkerPool&) = delete;
    RasterWorkerPool& operator=(const RasterWorkerPool&) = delete;

    int32_t BandCount() const { return static_cast<int32_t>(workers_.size()) + 1; }

    // Runs every band of the work and returns when all have finished.
    void Run(BandWork& work);

private:
    void Serve(int32_t band);

    std::atomic<uint32_t> generation_{0}; // raised once per Run and once to stop
    std::atomic<int32_t> running_{0};     // pool threads still in the current Run
    std::atomic<bool> stopping_{false};
    BandWork* work_ = nullptr;
    std::vector<std::thread> workers_;
};
