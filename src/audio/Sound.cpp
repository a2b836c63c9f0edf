#include "audio/Sound.h"

namespace qor::sfx {

void Sound::setFilter(const SoundFilter* newFilter) { SoundFilter::replace(m_source, filter, newFilter); }

}  // namespace qor::sfx
