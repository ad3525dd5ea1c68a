#pragma once

#include <cstddef>

namespace levels {

struct Place {
    float Left, Top;
};

inline constexpr int LevelCount = 7;

// Where brick `brick` stands in level `level` (1 to 7). Level 1 is the bricks' design layout.
Place templatePlace(int level, std::size_t brick);

} // namespace levels
