#include "render_soft/raster/RasterWorkerPool.h"

RasterWorkerPool::RasterWorkerPool(int32_t threads) {
    for (int32_t i = 1; i < threads; ++i) {
        workers_.emplace_back([this] { Serve(); });
    }
}

RasterWorkerPool::~RasterWorkerPool() {
    stopping_.store(true, std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void RasterWorkerPool::Run(BandWork& work, int32_t bandCount) {
    // Threads that woke too late for the last Run may still be looking at its bands: wait for them first.
    for (int32_t left = running_.load(std::memory_order_acquire); left != 0;
         left = running_.load(std::memory_order_acquire)) {
        running_.wait(left, std::memory_order_acquire);
    }
    work_ = &work;
    bandCount_ = bandCount;
    nextBand_.store(0, std::memory_order_relaxed);
    bandsDone_.store(0, std::memory_order_relaxed);
    running_.store(static_cast<int32_t>(workers_.size()), std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
    TakeBands();
    for (int32_t done = bandsDone_.load(std::memory_order_acquire); done != bandCount;
         done = bandsDone_.load(std::memory_order_acquire)) {
        bandsDone_.wait(done, std::memory_order_acquire);
    }
}

void RasterWorkerPool::TakeBands() {
    for (int32_t band = nextBand_.fetch_add(1, std::memory_order_relaxed); band < bandCount_;
         band = nextBand_.fetch_add(1, std::memory_order_relaxed)) {
        work_->RunBand(band);
        if (bandsDone_.fetch_add(1, std::memory_order_acq_rel) + 1 == bandCount_) {
            bandsDone_.notify_one();
        }
    }
}

void RasterWorkerPool::Serve() {
    uint32_t seen = 0;
    while (true) {
        generation_.wait(seen, std::memory_order_acquire);
        seen = generation_.load(std::memory_order_acquire);
        if (stopping_.load(std::memory_order_relaxed)) {
            return;
        }
        TakeBands();
        if (running_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            running_.notify_one();
        }
    }
}
