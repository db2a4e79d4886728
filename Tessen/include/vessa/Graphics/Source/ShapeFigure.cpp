/*
 * Compiles the polygon, rectangle, ellipse, round rectangle, circle and square figures for
 * StdPainter.
 */
#include "vessa/Graphics/ShapeFigure.h"

namespace vessa {

template class PolygonFigure<StdPainter>;
template class RectangleFigure<StdPainter>;
template class EllipseFigure<StdPainter>;
template class RoundRectFigure<StdPainter>;
template class CircleFigure<StdPainter>;
template class SquareFigure<StdPainter>;

}  // namespace vessa
