/*
 * Holds the one effects generator and its lock, each made on its first call.
 */
#include "pictures/PicEffectRandom.h"

namespace qob {

PicEffectRandom &EffectsRandom() noexcept
{
    static PicEffectRandom generator;
    return generator;
}

std::mutex &EffectsRandomLock() noexcept
{
    static std::mutex lock;
    return lock;
}

} // namespace qob
