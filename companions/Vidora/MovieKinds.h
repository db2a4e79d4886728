// MovieKinds.h - the kinds of movie, each made from its file by makeMovie.
#pragma once

#include "companions/Vidora/Movie.h"

#include <memory>

// The tuning-stage animation: externalCommand playvoltage, playcpu, playstress, playend.
std::unique_ptr<Movie> makeStageMovie(const MovieSheet& sheet);
// The voltage panel: externalCmd initialize, in, inout, out; line1-3; nextline1-3.
std::unique_ptr<Movie> makeVoltageMovie(const MovieSheet& sheet);
// A number display: set2Digit.
std::unique_ptr<Movie> makeNumberMovie(const MovieSheet& sheet);
// A progress bar: setMax, doPercentage.
std::unique_ptr<Movie> makeProgressMovie(const MovieSheet& sheet);
// A load dial: doPercentage 0 to 100.
std::unique_ptr<Movie> makeDialMovie(const MovieSheet& sheet);
// A button: changeLabel1 (at rest), changeLabel2 (under the pointer), changeLabel3
// (pressed); it calls out when clicked.
std::unique_ptr<Movie> makeButtonMovie(const MovieSheet& sheet);
