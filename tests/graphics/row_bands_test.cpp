/*
 * Tests ForEachRowBand, which splits a row count into [first, end) bands and passes each band to a
 * callback, possibly on other threads. coverage counts how often each row is handed out. The tests
 * check that every row is covered exactly once, that small jobs stay on the calling thread, and
 * that nested and concurrent calls all finish.
 */
#include "graphics/row_bands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace vellum {
namespace {

// How many times each row was handed out.
std::vector<int> coverage(int rows, std::size_t bytesPerRow) {
    // A negative row count gives an empty vector rather than a huge size_t. The counters are
    // atomic because bands may run at the same time.
    std::vector<std::atomic<int>> counts(std::size_t(rows > 0 ? rows : 0));
    ForEachRowBand(rows, bytesPerRow, [&](int first, int end) {
        for (int y = first; y < end; ++y) counts[std::size_t(y)].fetch_add(1);
    });
    std::vector<int> out;
    for (auto& c : counts) out.push_back(c.load());
    return out;
}

TEST(RowBands, EveryRowIsHandedOutExactlyOnce) {
    const struct {
        int rows;
        std::size_t bytesPerRow;
    } cases[] = {
        {0, 1 << 20}, {1, 1 << 20}, {15, 1 << 20}, {33, 1 << 20}, {600, 2400}, {601, 2400}, {600, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        const std::vector<int> counts = coverage(c.rows, c.bytesPerRow);
        EXPECT_EQ(counts, std::vector<int>(std::size_t(c.rows), 1));
    }
    // Minus 5 rows must never reach the callback, since the counter vector is empty and any index
    // would be out of range.
    coverage(-5, 2400);  // nothing to do, nothing happens
}

TEST(RowBands, SmallJobsStayOnTheCallingThread) {
    const auto caller = std::this_thread::get_id();
    bool elsewhere = false;
    // 600 rows of 8 bytes make a small job. The flag records whether any band ran away from the
    // caller's thread.
    ForEachRowBand(600, 8, [&](int, int) { elsewhere = elsewhere || std::this_thread::get_id() != caller; });
    EXPECT_FALSE(elsewhere);
}

TEST(RowBands, NestedAndConcurrentJobsFinish) {
    std::atomic<int> rows{0};
    auto nested = [&] {
        ForEachRowBand(600, 2400, [&](int first, int end) {
            // Each outer band starts an inner job over its own row count. The inner bands add up
            // to the outer band's rows, so each nested() call adds 600.
            ForEachRowBand(end - first, 2400 * 600, [&](int a, int b) { rows.fetch_add(b - a); });
        });
    };
    std::thread other([&] {
        for (int i = 0; i < 50; ++i) nested();
    });
    for (int i = 0; i < 50; ++i) nested();
    other.join();
    // Two threads each make 50 nested() calls of 600 rows, so the total is 100 * 600.
    EXPECT_EQ(rows.load(), 100 * 600);
}

}  // namespace
}  // namespace vellum
