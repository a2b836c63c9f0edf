// Must not compile with -m32: the layout checks have to catch a wrong offset.
#include "levellib/api/OssarLevelLayout.h"

OSSAR_LAYOUT32(ItemView, kind, 21);
