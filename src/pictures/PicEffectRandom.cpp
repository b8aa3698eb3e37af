#include "pictures/PicEffectRandom.h"

namespace qob {

PicEffectRandom &EffectsRandom() noexcept
{
    static PicEffectRandom generator;
    return generator;
}

} // namespace qob
