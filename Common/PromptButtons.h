// Buttons pressed from the keyboard on behalf of another widget click at once.
//
// GTK 3 shows a button activated from the keyboard pressed for a quarter of a
// second and clicks it when the key is released over it or when that time has
// run out (gtkbutton.c, ACTIVATE_TIMEOUT). The release goes to the widget that
// holds the keyboard focus, so when another widget asked for the click (Enter
// in a text field pressing the dialog's default button, a file dialog
// confirming itself, a mnemonic) the click always waits the whole quarter
// second, and so does everything the dialog's answer starts. Install() makes
// such a press end as soon as it has begun, the way a key release over the
// button ends it; a button that has the focus itself still clicks on the
// release of its key. That quarter second also swallowed a key pressed twice;
// now the key guard (KeyGuard.h), installed with it, keeps such a key from
// answering the next window.
#pragma once

namespace PromptButtons
{

// Once per process, after the toolkit has started, together with the key
// guard; later calls do nothing.
void Install();

} // namespace PromptButtons
