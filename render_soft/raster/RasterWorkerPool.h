#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

// Work split into bands that may run at the same time on different threads.
class BandWork {
public:
    virtual void RunBand(int32_t band) = 0;

protected:
    ~BandWork() = default;
};

// Threads started once that share out the bands of the work they are given, each taking the next band not
// yet taken; the calling thread takes part, and goes on as soon as every band is done, without waiting for
// threads that woke too late to find one.
class RasterWorkerPool {
public:
    // threads - 1 threads of the pool's own.
    explicit RasterWorkerPool(int32_t threads);
    ~RasterWorkerPool();
    RasterWorkerPool(const RasterWorkerPool&) = delete;
    RasterWorkerPool& operator=(const RasterWorkerPool&) = delete;

    // Runs bands 0 .. bandCount - 1 of the work and returns when all have finished.
    void Run(BandWork& work, int32_t bandCount);

private:
    void Serve();
    void TakeBands();

    std::atomic<uint32_t> generation_{0}; // raised once per Run and once to stop
    std::atomic<int32_t> running_{0};     // pool threads not yet done with the last Run
    std::atomic<int32_t> nextBand_{0};
    std::atomic<int32_t> bandsDone_{0};
    std::atomic<bool> stopping_{false};
    BandWork* work_ = nullptr;
    int32_t bandCount_ = 0;
    std::vector<std::thread> workers_;
};
