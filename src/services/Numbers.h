#pragma once
// Number conversions used throughout: real to integer rounds halves to the
// even neighbour (banker's rounding); integer division truncates toward zero.
#include <cmath>
#include <cstdint>
#include <limits>

namespace qob {

// Rounds to the nearest integer, halves to even. Values outside the 32-bit
// range saturate; NaN gives 0.
inline std::int32_t RoundHalfEven(double v)
{
    if (std::isnan(v))
        return 0;
    double r = std::floor(v);
    const double diff = v - r;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0))
        r += 1.0;
    if (r >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (r <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

// Integer division truncating toward zero; division by zero gives 0.
inline std::int32_t DivTrunc(std::int64_t a, std::int64_t b)
{
    if (b == 0)
        return 0;
    return static_cast<std::int32_t>(a / b);
}

} // namespace qob
