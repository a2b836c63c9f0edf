#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "levellib/runtime/Point.h"
#include "levellib/runtime/ThreadStorage.h"

namespace ossar {
namespace {

std::vector<Ref<Point>> makePoints(int32_t n, int32_t y) {
    std::vector<Ref<Point>> points;
    for (int32_t i = 0; i < n; ++i) points.push_back(NewPoint(i, y));
    return points;
}

void expectPoints(const std::vector<Ref<Point>>& points, int32_t y) {
    for (size_t i = 0; i < points.size(); ++i) {
        ASSERT_EQ(points[i]->x, static_cast<int32_t>(i));
        ASSERT_EQ(points[i]->y, y);
    }
}

// Objects cross threads: a thread with storage of its own keeps the blocks released on it for its
// own objects and gives them back when the storage ends; an object released after that, or on a
// thread without storage, goes to the heap; none of it disturbs live objects.
TEST(BlockPool, BlocksMoveBetweenThreadsAndOutliveTheirPools) {
    std::vector<Ref<Point>> made = makePoints(500, 1);
    std::vector<Ref<Point>> kept = makePoints(500, 2);
    std::vector<Ref<Point>> outliving;
    std::thread worker([&] {
        std::vector<Ref<Point>> heldPastTheStorage;
        {
            ThreadStorage storage;
            heldPastTheStorage = makePoints(50, 3);
            made.clear();
            const std::vector<Ref<Point>> reused = makePoints(500, 4);
            expectPoints(reused, 4);
            outliving = makePoints(100, 6);
        }
        expectPoints(heldPastTheStorage, 3);
        heldPastTheStorage.clear();
    });
    worker.join();
    expectPoints(outliving, 6);
    outliving.clear();
    expectPoints(kept, 2);
    expectPoints(makePoints(1000, 5), 5);
}

// Blocks of several cache lines start on a line whether fresh or reused, so that a field of such
// an object lies on the same line of every block. Sanitizer builds take every block from the heap.
TEST(BlockPool, LargeBlocksStartOnACacheLine) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "no pool under a sanitizer";
#endif
    for (const std::size_t size : {256u, 264u, 496u, 1024u, 2048u}) {
        std::vector<void*> blocks;
        for (int32_t round = 0; round < 2; ++round) {
            for (int32_t i = 0; i < 20; ++i) blocks.push_back(BlockPool::Take(size));
            for (void* block : blocks) {
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 64, 0u) << size;
                BlockPool::Give(block, size);
            }
            blocks.clear();
        }
    }
}

}  // namespace
}  // namespace ossar
