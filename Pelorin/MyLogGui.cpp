#include "Pelorin/MyLogGui.h"

#include "Common/MessageText.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/msgdlg.h>

void MyLogGui::DoShowSingleLogMessage(const wxString& message, const wxString& title,
                                      int style)
{
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    // Broken for the screen; the log and Copy keep the message whole.
    const wxString shown = MessageText::ForBox(message, parent);

    if (style & wxICON_ERROR)
    {
        // OK carries "Copy" and Cancel, the default, carries "OK": Esc and
        // Enter both close the box without copying.
        wxMessageDialog box(parent, shown, title, style | wxOK | wxCANCEL | wxCANCEL_DEFAULT);
        box.SetOKCancelLabels(wxMessageDialog::ButtonLabel(wxID_COPY),
                              wxMessageDialog::ButtonLabel(wxID_OK));
        if (box.ShowModal() == wxID_OK && wxTheClipboard->Open())
        {
            wxTheClipboard->SetData(new wxTextDataObject(message));
            wxTheClipboard->Close();
            // On X11 the text lives in the program until handed over: give it
            // to the clipboard manager so it survives the program's end.
            wxTheClipboard->Flush();
        }
        return;
    }

    wxMessageDialog box(parent, shown, title, style | wxOK);
    box.ShowModal();
}
