/*
 * Hands out one shared object, built on the first call.
 */
#include "audio/NullAudioSource.h"

namespace qor::sfx {

NullAudioSource& NullAudioSource::getInstance() {
    static NullAudioSource instance;
    return instance;
}

}  // namespace qor::sfx
