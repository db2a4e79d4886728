// NarrowKernel.h - Heatrun's block (companions/Heatrun/Block.h) built as the 32-bit
// build builds it, as far as a 64-bit build can: with the vector registers beyond
// the eighth left out (-ffixed-xmm8 and up), as 32-bit code has only eight. One
// version per instruction set, each in a file built for it.
#pragma once

#include "companions/Heatrun/Kernel.h"

namespace bench {

// REQUIRES: the processor supports the function's instruction set.
heatrun::BlockResult narrowAvx512(const heatrun::BlockSetup& input);
heatrun::BlockResult narrowAvx2(const heatrun::BlockSetup& input);
heatrun::BlockResult narrowSse2(const heatrun::BlockSetup& input);

}  // namespace bench
