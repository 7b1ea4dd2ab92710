// Systems without a means the program knows: nothing is taken away.
#include "app/confine.h"

namespace app {

Confinement confine() { return {}; }

}  // namespace app
