// A hellhound.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Hellhound : public Enemy {};

}  // namespace ossar
