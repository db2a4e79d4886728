/*
 * Compiles the canvas and image layers with NullSaver<TCanvas*>.
 */
#include "vessa/Graphics/Layer.h"

namespace vessa {

template class CanvasLayer<NullSaver<TCanvas*>>;
template class ImageLayer<NullSaver<TCanvas*>>;

}  // namespace vessa
