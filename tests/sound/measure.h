#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>

// What a listener with a meter hears in a run of samples.
namespace measure {

inline float peak(std::span<const float> x) {
    float p = 0;
    for (float s : x) {
        p = std::max(p, std::abs(s));
    }
    return p;
}

inline double energy(std::span<const float> x) {
    double e = 0;
    for (float s : x) {
        e += static_cast<double>(s) * s;
    }
    return e;
}

// The mean frequency of the samples' power (sox's "rough frequency"), from the energy of their
// slope against their own: a pure tone gives its pitch, a mixture its power-weighted centre.
inline double roughHz(std::span<const float> x, int sampleRate) {
    double slope = 0;
    for (std::size_t n = 1; n < x.size(); ++n) {
        const double d = static_cast<double>(x[n]) - x[n - 1];
        slope += d * d;
    }
    const double e = energy(x);
    if (e == 0) {
        return 0;
    }
    return sampleRate / std::numbers::pi * std::asin(std::min(1.0, std::sqrt(slope / e) / 2));
}

// One channel of interleaved stereo frames.
template <typename Out> void channel(std::span<const float> interleaved, std::size_t which, Out& out) {
    out.clear();
    for (std::size_t n = which; n < interleaved.size(); n += 2) {
        out.push_back(interleaved[n]);
    }
}

} // namespace measure
