#include "pictures/PicEffectRandom.h"

namespace qob {

float PicEffectRandom::Next() noexcept
{
    // 64-bit linear congruential step; the top 24 bits are the best ones and
    // convert to float exactly.
    m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto bits = static_cast<std::uint32_t>(m_state >> 40);
    return static_cast<float>(bits) * (1.0f / 16777216.0f);
}

PicEffectRandom &EffectsRandom() noexcept
{
    static PicEffectRandom generator;
    return generator;
}

} // namespace qob
