// ProgressForms.h - the presentation's eight forms, created in their order.
#pragma once

// Creates the backdrop, the tuning stage, the logo, the dials, the status panel, the
// Stop button, the countdown and the completion screen, each through the
// application, which runs its creation.
// REQUIRES: presentationHost is set; the main form exists.
void createProgressForms();
