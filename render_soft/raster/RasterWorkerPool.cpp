/*
 * Hands out band numbers from one atomic word shared by the caller and the pool threads. Run
 * publishes the work, wakes the threads, takes bands itself and then sleeps until all bands are
 * counted as finished. Between runs the pool threads sleep on the generation.
 */
#include "render_soft/raster/RasterWorkerPool.h"

RasterWorkerPool::RasterWorkerPool(int32_t threads) {
    for (int32_t i = 1; i < threads; ++i) {
        workers_.emplace_back([this] { Serve(); });
    }
}

RasterWorkerPool::~RasterWorkerPool() {
    // The release increment below carries this store to the threads it wakes, so relaxed order is
    // enough.
    stopping_.store(true, std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void RasterWorkerPool::Run(BandWork& work, int32_t bandCount) {
    work_ = &work;
    bandsDone_.store(0, std::memory_order_relaxed);
    const uint64_t run = (ticket_.load(std::memory_order_relaxed) >> 32) + 1;
    // Release makes work_ and the cleared count visible to whoever takes a band. Run 5 with 24
    // bands is stored as 5, 24, 0 from the top bits down.
    ticket_.store(run << 32 | static_cast<uint64_t>(bandCount) << 16, std::memory_order_release);
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
    TakeBands();
    for (int32_t done = bandsDone_.load(std::memory_order_acquire); done != bandCount;
         done = bandsDone_.load(std::memory_order_acquire)) {
        bandsDone_.wait(done, std::memory_order_acquire);
    }
}

void RasterWorkerPool::TakeBands() {
    uint64_t ticket = ticket_.load(std::memory_order_acquire);
    while (true) {
        const auto band = static_cast<int32_t>(ticket & 0xFFFF);
        const auto bandCount = static_cast<int32_t>(ticket >> 16 & 0xFFFF);
        if (band >= bandCount) {
            return;
        }
        if (!ticket_.compare_exchange_weak(ticket, ticket + 1, std::memory_order_acq_rel,
                                           std::memory_order_acquire)) {
            // The failed exchange has reloaded the ticket, so band and count are worked out
            // afresh, even if a newer Run has begun.
            continue;
        }
        work_->RunBand(band);
        if (bandsDone_.fetch_add(1, std::memory_order_acq_rel) + 1 == bandCount) {
            bandsDone_.notify_one();
        }
        ticket = ticket_.load(std::memory_order_acquire);
    }
}

void RasterWorkerPool::Serve() {
    // Equals the generation's first value, so a Run made before this thread first waits is not
    // missed.
    uint32_t seen = 0;
    while (true) {
        generation_.wait(seen, std::memory_order_acquire);
        seen = generation_.load(std::memory_order_acquire);
        if (stopping_.load(std::memory_order_relaxed)) {
            return;
        }
        TakeBands();
    }
}
