#include "fake_platform.h"
#include "sound/mixer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

// This program's allocator counts, so that a test can say the beat's side and the audio thread's
// side of the mixer never allocate: either may run while the other holds the allocator's lock.
namespace {

struct Counter {
    bool counting = false;
    int allocations = 0;
};

Counter& counter() {
    static Counter c;
    return c;
}

void* countedAllocation(std::size_t size) noexcept {
    if (counter().counting) {
        ++counter().allocations;
    }
    return std::malloc(size == 0 ? 1 : size);
}

} // namespace

// Every plain form of new and delete is replaced, so that no allocation made by one allocator is
// freed by the other: the sanitizers' runtime checks that they pair.
void* operator new(std::size_t size) {
    if (void* p = countedAllocation(size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    if (void* p = countedAllocation(size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    return countedAllocation(size);
}

void* operator new[](std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    return countedAllocation(size);
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete[](void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t /*size*/) noexcept {
    std::free(p);
}

void operator delete[](void* p, std::size_t /*size*/) noexcept {
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t& /*tag*/) noexcept {
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t& /*tag*/) noexcept {
    std::free(p);
}

TEST(Mixer, HearsAndRendersWithoutAllocating) {
    Board b;
    b.form.Picture_Position();
    b.form.plate[0].Visible = b.form.plate[1].Visible = b.form.CCL.Visible = true;
    b.form.Timer1.Enabled = true;
    b.form.Ball_Step = {40, 40};
    const auto mixer = std::make_unique<sound::Mixer>();
    mixer->setBallToneOn(true);
    events::EventList everything;
    for (std::size_t k = 0; k < sound::CueCount; ++k) {
        everything.push_back({.kind = static_cast<events::Kind>(k), .x = 3000, .y = 2000});
    }
    std::vector<float> out(2 * 750);

    counter().counting = true;
    for (int beat = 0; beat < 64; ++beat) {
        b.form.CCL.Left += 40;
        mixer->hear(beat % 4 == 0 ? everything : events::EventList{}, b.form);
        mixer->render(out.data(), 750);
        (void)mixer->idle();
    }
    mixer->setSoundOn(false);
    mixer->render(out.data(), 750);
    counter().counting = false;

    EXPECT_EQ(counter().allocations, 0);
}
