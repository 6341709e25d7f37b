// The group boxes of the program's dialogs and of the control panel: the
// title in bold, the controls inside in the normal font. GTK draws the
// controls of a box in the box's font unless they have one of their own, so
// a bold box alone makes all its contents bold.
#pragma once

#include <initializer_list>

class wxStaticBoxSizer;

// Call once the controls of the groups exist (as children of their boxes),
// before the layout measures them.
void BoldTitles(std::initializer_list<wxStaticBoxSizer*> groups);
