/*
 * Compiles the members of TBitmapFigure for StdPainter in this unit.
 */
#include "vessa/Graphics/Figure/BmpFigure.h"

namespace vessa {

template class TBitmapFigure<StdPainter>;

}  // namespace vessa
