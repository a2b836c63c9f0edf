// A plain entity placed beside other objects (the conjurer's altar).
#pragma once

#include "levellib/enemies/Entity.h"

namespace ossar {

class Thing : public Entity {};

}  // namespace ossar
