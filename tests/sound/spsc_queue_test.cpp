#include "sound/spsc_queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

// A full ring refuses, an empty one gives nothing, and the counts wrap around the ring.
TEST(SpscQueue, RefusesWhenFullAndGivesNothingWhenEmpty) {
    sound::SpscQueue<int, 4> queue;
    EXPECT_FALSE(queue.pop().has_value());
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(queue.push(10 * round + i));
        }
        EXPECT_FALSE(queue.push(99));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(queue.pop(), 10 * round + i);
        }
        EXPECT_FALSE(queue.pop().has_value());
    }
    EXPECT_EQ(queue.pushed(), 12U);
}

// Between two threads every item arrives once, in order, however the two interleave.
TEST(SpscQueue, HandsEveryItemOverInOrderBetweenTwoThreads) {
    constexpr std::uint32_t Count = 200000;
    sound::SpscQueue<std::uint32_t, 64> queue;
    std::thread producer([&] {
        for (std::uint32_t i = 0; i < Count;) {
            if (queue.push(i)) {
                ++i;
            } else {
                std::this_thread::yield();
            }
        }
    });
    std::uint32_t expected = 0;
    bool inOrder = true;
    while (expected < Count) {
        if (const auto item = queue.pop()) {
            inOrder = inOrder && *item == expected;
            ++expected;
        } else {
            std::this_thread::yield();
        }
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_FALSE(queue.pop().has_value());
}
