// Numled.h - the state tables (directors) and glyph tables of the numeric LED display's
// cells: a seven-segment digit, a decimal point, a degree sign, a letter C and an RPM
// label. A digit d is state d + 1 of the seven-segment table; its last state lights
// every segment.
#pragma once

#include "vessa/Component/LED.h"

namespace vessa {

// Columns a (top), b (upper right), c (lower right), d (bottom), e (lower left),
// f (upper left), g (middle); 12 states: blank, the digits 0 to 9, all.
class SevenSegTbl : public LED_Director {
public:
    int StateCount() override;
    int SegmentState(int state, int segment) override;
};

// One column, 2 states.
class SingleSegTbl : public LED_Director {
public:
    int StateCount() override;
    int SegmentState(int state, int segment) override;
};

// Four columns, 2 states: all off, all on.
class FourSegBinStateTbl : public LED_Director {
public:
    int StateCount() override;
    int SegmentState(int state, int segment) override;
};

// Sixteen columns, 2 states: all off, all on.
class ThirteenSegBinStateTbl : public LED_Director {
public:
    int StateCount() override;
    int SegmentState(int state, int segment) override;
};

extern SevenSegTbl SevenSegDirector;
extern SingleSegTbl SingleSegDirector;
extern FourSegBinStateTbl FourSegDirector;
extern ThirteenSegBinStateTbl ThirteenSegDirector;

// Glyph tables (see ShapeLED.h for the layout); every record is a polygon.
extern const int DigitGlyph[];
extern const int PointGlyph[];
extern const int DegreeGlyph[];
extern const int LetterCGlyph[];
extern const int RpmGlyph[];

}  // namespace vessa
