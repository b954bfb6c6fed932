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
// yet taken; the calling thread takes part, and goes on as soon as every band is done. A thread that wakes
// too late for one Run finds no band left, or takes part in the next.
class RasterWorkerPool {
public:
    // threads - 1 threads of the pool's own.
    explicit RasterWorkerPool(int32_t threads);
    ~RasterWorkerPool();
    RasterWorkerPool(const RasterWorkerPool&) = delete;
    RasterWorkerPool& operator=(const RasterWorkerPool&) = delete;

    // Runs bands 0 .. bandCount - 1 (at most 65535) of the work and returns when all have finished.
    void Run(BandWork& work, int32_t bandCount);

private:
    void Serve();
    void TakeBands();

    // The Run's number in the top 32 bits, its band count in the next 16 and the next band to take in the
    // low 16: a thread takes a band by raising it, and only while the Run it saw is still the current one.
    std::atomic<uint64_t> ticket_{0};
    std::atomic<int32_t> bandsDone_{0};
    std::atomic<uint32_t> generation_{0}; // raised once per Run and once to stop; the pool threads wait on it
    std::atomic<bool> stopping_{false};
    BandWork* work_ = nullptr; // written only while no band can be taken
    std::vector<std::thread> workers_;
};
