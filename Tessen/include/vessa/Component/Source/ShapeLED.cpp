/*
 * Compiles the shape LEDs, one per record kind 0 to 5 of the factory, and the factory itself, once
 * for StdPainter.
 */
#include "vessa/Component/LED/ShapeLED.h"

namespace vessa {

template class SolidShapeLED<PolygonFigure<StdPainter>>;
template class SolidShapeLED<RectangleFigure<StdPainter>>;
template class SolidShapeLED<EllipseFigure<StdPainter>>;
template class SolidShapeLED<RoundRectFigure<StdPainter>>;
template class SolidShapeLED<CircleFigure<StdPainter>>;
template class SolidShapeLED<SquareFigure<StdPainter>>;
template class ShapeLedFatory<StdPainter>;

}  // namespace vessa
