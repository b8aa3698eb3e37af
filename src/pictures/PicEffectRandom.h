#pragma once
// The random numbers of the "Noise" and "Diffuse" effects.
#include <cstdint>

namespace qob {

// A small deterministic generator of single-precision numbers uniform in
// [0, 1), with 24 random bits each (every value is a multiple of 2^-24).
// A fresh generator always yields the same sequence.
class PicEffectRandom {
public:
    PicEffectRandom() noexcept { Restart(); }

    // The next number, in [0, 1).
    float Next() noexcept;
    // Back to the sequence of a fresh generator.
    void Restart() noexcept { m_state = kStartState; }

private:
    static constexpr std::uint64_t kStartState = 0x2545F4914F6CDD1DULL;
    std::uint64_t m_state = kStartState;
};

// The program-wide generator that the effects draw from. It is never seeded,
// so every program start sees the same sequence, and every application of a
// list continues it.
PicEffectRandom &EffectsRandom() noexcept;

} // namespace qob
