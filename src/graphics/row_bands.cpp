#include "graphics/row_bands.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace vellum {
namespace {

// Rows are handed out in chunks of this many, to whoever is free: a worker
// that wakes late simply takes fewer.
constexpr int kRowsPerChunk = 64;
constexpr unsigned kMaximumThreads = 4;

thread_local bool insideBand = false;

// The workers sleep on a generation counter; a job bumps it, and the caller
// and every worker take chunks until none are left. The last worker to answer
// wakes the caller. Every worker answers every job, so none can still be
// reading a job's fields when the next one is written.
class RowBandPool {
  public:
    RowBandPool() {
        const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaximumThreads);
        for (unsigned i = 1; i < threads; ++i) workers_.emplace_back([this] { Serve(); });
    }
    ~RowBandPool() {
        stopping_.store(true);
        generation_.fetch_add(1, std::memory_order_release);
        generation_.notify_all();
        for (auto& t : workers_) t.join();
    }
    RowBandPool(const RowBandPool&) = delete;
    RowBandPool& operator=(const RowBandPool&) = delete;

    int Threads() const { return int(workers_.size()) + 1; }

    // False when another thread's job holds the pool.
    bool TryRun(int rows, const RowBandJob& job) {
        std::unique_lock lock(mutex_, std::try_to_lock);
        if (!lock.owns_lock()) return false;
        job_ = job;
        rows_ = rows;
        nextChunk_.store(0, std::memory_order_relaxed);
        pending_.store(int(workers_.size()), std::memory_order_relaxed);
        generation_.fetch_add(1, std::memory_order_release);
        generation_.notify_all();
        TakeChunks();
        for (int left = pending_.load(std::memory_order_acquire); left != 0;
             left = pending_.load(std::memory_order_acquire))
            pending_.wait(left, std::memory_order_acquire);
        return true;
    }

  private:
    void TakeChunks() {
        insideBand = true;
        for (;;) {
            const int first = nextChunk_.fetch_add(1, std::memory_order_relaxed) * kRowsPerChunk;
            if (first >= rows_) break;
            job_.run(job_.context, first, std::min(first + kRowsPerChunk, rows_));
        }
        insideBand = false;
    }

    void Serve() {
        std::uint64_t seen = 0;
        for (;;) {
            generation_.wait(seen, std::memory_order_acquire);
            seen = generation_.load(std::memory_order_acquire);
            if (stopping_.load()) return;
            TakeChunks();
            if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) pending_.notify_one();
        }
    }

    std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::atomic<std::uint64_t> generation_{0};
    std::atomic<int> nextChunk_{0};
    std::atomic<int> pending_{0};
    std::atomic<bool> stopping_{false};
    RowBandJob job_{};
    int rows_ = 0;
};

RowBandPool& Pool() {
    static RowBandPool instance;
    return instance;
}

}  // namespace

void RunRowBands(int rows, std::size_t bytesPerRow, const RowBandJob& job) {
    if (rows <= 0) return;
    const bool large = std::size_t(rows) * bytesPerRow >= kRowBandMinimumBytes;
    if (large && !insideBand) {
        RowBandPool& p = Pool();
        if (p.Threads() > 1 && rows > kRowsPerChunk && p.TryRun(rows, job)) return;
    }
    job.run(job.context, 0, rows);
}

}  // namespace vellum
