// The program's entry point.
#include "Pelorin/MainApp.h"

wxIMPLEMENT_APP(MainApp);
