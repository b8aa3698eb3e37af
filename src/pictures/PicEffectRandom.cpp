#include "pictures/PicEffectRandom.h"

namespace qob {

void PicEffectRandom::Advance(std::uint64_t count) noexcept
{
    // n steps of s -> a * s + c are one step s -> A * s + C; the step for
    // 2^k steps is squared up from the single one, and those of the bits of
    // n are chained (all modulo 2^64).
    std::uint64_t mult = 1, plus = 0;
    std::uint64_t stepMult = kMultiplier, stepPlus = kIncrement;
    while (count) {
        if (count & 1) {
            mult *= stepMult;
            plus = plus * stepMult + stepPlus;
        }
        stepPlus *= stepMult + 1;
        stepMult *= stepMult;
        count >>= 1;
    }
    m_state = m_state * mult + plus;
}

PicEffectRandom &EffectsRandom() noexcept
{
    static PicEffectRandom generator;
    return generator;
}

} // namespace qob
