#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>

namespace sound {

// A fixed ring from one producer thread to one consumer thread. Neither side blocks, allocates
// or takes a lock: a full ring refuses the item, an empty one gives nothing.
template <typename T, std::size_t Capacity> class SpscQueue {
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "the capacity is a power of two");

public:
    bool push(const T& item) noexcept {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) == Capacity) {
            return false;
        }
        items_[tail & (Capacity - 1)] = item;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    std::optional<T> pop() noexcept {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) {
            return std::nullopt;
        }
        T item = items_[head & (Capacity - 1)];
        head_.store(head + 1, std::memory_order_release);
        return item;
    }

    // The items pushed so far; the producer's count, read by either side.
    std::size_t pushed() const noexcept { return tail_.load(std::memory_order_acquire); }

private:
    std::array<T, Capacity> items_{};
    // Apart, so that the two threads do not share a cache line for their own counters.
    alignas(64) std::atomic<std::size_t> head_{0};
    alignas(64) std::atomic<std::size_t> tail_{0};
};

} // namespace sound
