/*
 * Supplies the instantiation that SimplePainter.h declares as extern.
 */
#include "vessa/Graphics/SimplePainter.h"

namespace vessa {

template class SimplePainter<StdLayer>;

}  // namespace vessa
