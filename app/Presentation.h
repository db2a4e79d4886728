// Presentation.h - the progress screens wired to the program: what the screens need of
// the control window, their creation, and the run's screen updates reaching them.
#pragma once

// Creates the presentation's eight forms after the control window, in their order,
// and makes them the target of uiSafe's screen updates.
// REQUIRES: frmPellamMain exists.
void createPresentation();
