/*
 * Compiles the point and shape class templates for int coordinates in this unit.
 */
#include "vessa/Graphics/Shape.h"

namespace vessa {

template class BasicPoint<int>;
template class BasicRectangle<int>;
template class BasicEllipse<int>;
template class BasicRoundRect<int>;
template class BasicSquare<int>;
template class BasicCircle<int>;
template class BasicPolygon<int>;

}  // namespace vessa
