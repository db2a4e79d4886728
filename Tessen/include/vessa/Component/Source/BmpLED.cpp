/*
 * Instantiates the StdPainter bitmap LED that the header declares extern.
 */
#include "vessa/Component/LED/BmpLED.h"

namespace vessa {

template class TBitmapLED<StdPainter>;

}  // namespace vessa
