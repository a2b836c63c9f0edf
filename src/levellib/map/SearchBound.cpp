/*
 * Builds the message of an exhausted search and holds the throw that the inline Try reaches once
 * its limit is passed.
 */
#include "levellib/map/SearchBound.h"

namespace ossar {

SearchBoundError::SearchBoundError(const String& search, int64_t limit)
    : GameError(u"Search bound reached: " + search + u" found nothing in " + fromInt(limit) + u" tries") {}

void SearchBound::raise() const { throw SearchBoundError(search_, limit_); }

}  // namespace ossar
