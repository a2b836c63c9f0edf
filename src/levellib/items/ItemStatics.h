// Creates the item code's statics, so that they outlive the generation worker (see HostLevelGame).
#pragma once

namespace ossar {

void CreateItemStatics();

}  // namespace ossar
