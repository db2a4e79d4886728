/*
 * Creates the forms through Application in a fixed order; the backdrop has to precede the logo,
 * whose constructor reads frmGuiBackground as its window owner and would otherwise find it null.
 */
#include "screens/ProgressForms.h"

#include "screens/GuiBackground.h"
#include "screens/GuiClock.h"
#include "screens/GuiComplete.h"
#include "screens/GuiCounter.h"
#include "screens/GuiMaster.h"
#include "screens/GuiSlave.h"
#include "screens/GuiStop.h"
#include "screens/Logo.h"

void createProgressForms() {
    Application->CreateForm(&frmGuiBackground);
    Application->CreateForm(&frmGuiMaster);
    Application->CreateForm(&frmLogo);
    Application->CreateForm(&frmGuiSlave);
    Application->CreateForm(&frmGuiClock);
    Application->CreateForm(&frmGuiStop);
    Application->CreateForm(&frmGuiCounter);
    Application->CreateForm(&frmGuiComplete);
}
