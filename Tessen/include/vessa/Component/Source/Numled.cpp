#include "vessa/Component/Numled.h"

namespace vessa {
namespace {

const int kSevenSeg[12 * 7] = {
    0, 0, 0, 0, 0, 0, 0,  // blank
    1, 1, 1, 1, 1, 1, 0,  // 0
    0, 1, 1, 0, 0, 0, 0,  // 1
    1, 1, 0, 1, 1, 0, 1,  // 2
    1, 1, 1, 1, 0, 0, 1,  // 3
    0, 1, 1, 0, 0, 1, 1,  // 4
    1, 0, 1, 1, 0, 1, 1,  // 5
    1, 0, 1, 1, 1, 1, 1,  // 6
    1, 1, 1, 0, 0, 0, 0,  // 7
    1, 1, 1, 1, 1, 1, 1,  // 8
    1, 1, 1, 1, 0, 1, 1,  // 9
    1, 1, 1, 1, 1, 1, 1,  // all
};
const int kSingleSeg[2 * 1] = {0, 1};
const int kFourSeg[2 * 4] = {0, 0, 0, 0, 1, 1, 1, 1};
const int kThirteenSeg[2 * 16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

}  // namespace

int SevenSegTbl::StateCount() {
    return 12;
}
int SevenSegTbl::SegmentState(int state, int segment) {
    return kSevenSeg[state * 7 + segment];
}
int SingleSegTbl::StateCount() {
    return 2;
}
int SingleSegTbl::SegmentState(int state, int segment) {
    return kSingleSeg[state * 1 + segment];
}
int FourSegBinStateTbl::StateCount() {
    return 2;
}
int FourSegBinStateTbl::SegmentState(int state, int segment) {
    return kFourSeg[state * 4 + segment];
}
int ThirteenSegBinStateTbl::StateCount() {
    return 2;
}
int ThirteenSegBinStateTbl::SegmentState(int state, int segment) {
    return kThirteenSeg[state * 16 + segment];
}

SevenSegTbl SevenSegDirector;
SingleSegTbl SingleSegDirector;
FourSegBinStateTbl FourSegDirector;
ThirteenSegBinStateTbl ThirteenSegDirector;

// clang-format off
const int DigitGlyph[] = {
    7, 0, 0, 18, 22,
    0, 4, 4, 2, 12, 2, 12, 3, 4, 3,        // a, top bar
    0, 4, 14, 4, 15, 4, 15, 9, 14, 9,      // b, upper right
    0, 4, 14, 12, 15, 12, 15, 17, 14, 17,  // c, lower right
    0, 4, 4, 18, 12, 18, 12, 19, 4, 19,    // d, bottom bar
    0, 4, 2, 12, 3, 12, 3, 17, 2, 17,      // e, lower left
    0, 4, 2, 4, 3, 4, 3, 9, 2, 9,          // f, upper left
    0, 4, 4, 10, 12, 10, 12, 11, 4, 11,    // g, middle bar
};

const int PointGlyph[] = {
    1, 0, 0, 6, 27,
    0, 4, 2, 22, 4, 22, 4, 24, 2, 24,
};

const int DegreeGlyph[] = {
    4, 0, 0, 9, 27,
    0, 4, 2, 2, 8, 2, 8, 3, 2, 3,                 // top bar
    0, 4, 1, 3, 3, 3, 3, 9, 1, 9,                 // left bar
    0, 4, 6, 3, 8, 3, 8, 6, 6, 6,                 // upper right bar
    0, 6, 6, 7, 8, 7, 8, 11, 2, 11, 2, 10, 6, 10,  // lower right and bottom bar
};

const int LetterCGlyph[] = {
    4, 0, 0, 19, 27,
    0, 5, 4, 4, 5, 3, 17, 3, 15, 5, 5, 5,                          // top arc
    0, 8, 2, 5, 3, 5, 4, 6, 4, 12, 3, 13, 2, 13, 1, 12, 1, 6,       // upper left bar
    0, 8, 1, 16, 2, 15, 3, 15, 4, 16, 4, 21, 3, 22, 2, 22, 1, 21,   // lower left bar
    0, 5, 4, 23, 5, 22, 15, 22, 17, 24, 5, 24,                     // bottom arc
};

const int RpmGlyph[] = {
    16, 0, 0, 47, 27,
    0, 4, 2, 12, 9, 12, 8, 13, 3, 13,       // R top bar
    0, 4, 10, 13, 9, 14, 9, 17, 10, 17,     // R upper right bar
    0, 4, 1, 13, 2, 14, 2, 17, 1, 17,       // R upper left bar
    0, 4, 1, 19, 2, 20, 2, 22, 1, 23,       // R lower left bar
    0, 4, 3, 18, 9, 18, 9, 19, 3, 19,       // R middle bar
    0, 3, 8, 20, 10, 23, 6, 20,             // R leg
    0, 4, 14, 13, 15, 14, 15, 17, 14, 17,   // P upper left bar
    0, 4, 15, 12, 23, 12, 22, 13, 16, 13,   // P top bar
    0, 4, 23, 14, 23, 17, 24, 17, 24, 13,   // P upper right bar
    0, 4, 16, 18, 23, 18, 23, 19, 16, 19,   // P middle bar
    0, 4, 14, 19, 14, 24, 15, 23, 15, 19,   // P lower left bar
    0, 4, 27, 13, 27, 17, 28, 16, 28, 14,   // M upper left bar
    0, 4, 27, 19, 27, 24, 28, 23, 28, 20,   // M lower left bar
    0, 8, 28, 12, 44, 12, 43, 13, 37, 13, 37, 24, 36, 24, 36, 13, 29, 13,  // M top bar with middle stem
    0, 4, 44, 14, 44, 16, 45, 17, 45, 13,   // M upper right bar
    0, 4, 44, 20, 44, 23, 45, 24, 45, 19,   // M lower right bar
};
// clang-format on

}  // namespace vessa
