// A yeti.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Yeti : public Enemy {};

}  // namespace ossar
