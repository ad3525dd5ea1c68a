// libFuzzer's entry point: the input is a session (see fuzz_input.h) played on a fresh board.
#include "harness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Outcome outcome = fuzz::run({data, size});
    if (!outcome.broken.empty()) {
        std::fprintf(stderr, "\ninvariant broken: %s\nafter %zu events and %llu beats of this session:\n%s\n",
                     outcome.broken.c_str(), outcome.brokenAt, static_cast<unsigned long long>(outcome.beats),
                     session::toText(outcome.played).c_str());
        std::abort();
    }
    return 0;
}
