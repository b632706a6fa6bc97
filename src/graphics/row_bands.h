#pragma once
#include <cstddef>
#include <utility>

namespace vellum {

// Whole-surface pixel work split into horizontal bands that run side by side
// on a small pool of worker threads. Bands cover disjoint rows and every row
// is computed exactly as it would be alone, so the result never depends on
// the split. Small jobs, nested calls and calls made while another thread's
// job runs are done on the calling thread.
struct RowBandJob {
    void (*run)(void* context, int firstRow, int endRow);
    void* context;
};
void RunRowBands(int rows, std::size_t bytesPerRow, const RowBandJob& job);

// `work(firstRow, endRow)` over rows 0 ... rows - 1.
template <typename Work>
void ForEachRowBand(int rows, std::size_t bytesPerRow, Work&& work) {
    auto* context = &work;
    RunRowBands(
        rows, bytesPerRow,
        RowBandJob{[](void* c, int first, int end) { (*static_cast<decltype(context)>(c))(first, end); },
                   context});
}

// Jobs smaller than this many bytes stay on the calling thread: waking a
// worker costs more than it saves.
inline constexpr std::size_t kRowBandMinimumBytes = 128 * 1024;

}  // namespace vellum
