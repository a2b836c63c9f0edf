#include "audio/Sound.h"

namespace qor::sfx {

void Sound::setFilter(const SoundFilter* newFilter) {
    if (filter) filter->unbind(m_source);
    filter = newFilter;
    if (filter) filter->bind(m_source);
}

}  // namespace qor::sfx
