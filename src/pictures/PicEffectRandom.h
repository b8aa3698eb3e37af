#pragma once
// The random numbers of the "Noise" and "Diffuse" effects.
#include <cstdint>
#include <mutex>

namespace qob {

// A small deterministic generator of single-precision numbers uniform in
// [0, 1), with 24 random bits each (every value is a multiple of 2^-24).
// A fresh generator always yields the same sequence.
class PicEffectRandom {
public:
    PicEffectRandom() noexcept { Restart(); }

    // The next number, in [0, 1).
    float Next() noexcept
    {
        // 64-bit linear congruential step; the top 24 bits are the best ones
        // and convert to float exactly.
        m_state = m_state * kMultiplier + kIncrement;
        const auto bits = static_cast<std::uint32_t>(m_state >> 40);
        return static_cast<float>(bits) * (1.0f / 16777216.0f);
    }
    // Back to the sequence of a fresh generator.
    void Restart() noexcept { m_state = kStartState; }

private:
    static constexpr std::uint64_t kStartState = 0x2545F4914F6CDD1DULL;
    static constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
    static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
    std::uint64_t m_state = kStartState;
};

// The program-wide generator that the effects draw from. It is never seeded,
// so every program start sees the same sequence, and every application of a
// list continues it. Hold EffectsRandomLock() while drawing from it: the
// effects dialog draws its preview on a worker thread while the interface
// thread may rebuild other pictures.
PicEffectRandom &EffectsRandom() noexcept;
std::mutex &EffectsRandomLock() noexcept;

} // namespace qob
