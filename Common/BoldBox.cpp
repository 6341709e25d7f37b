#include "Common/BoldBox.h"

#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

wxStaticBoxSizer* BoldBox(wxWindow* parent, const wxString& label, int orient)
{
    wxStaticBoxSizer* box = new wxStaticBoxSizer(orient, parent, label);
    wxFont bold = box->GetStaticBox()->GetFont();
    bold.MakeBold();
    box->GetStaticBox()->SetFont(bold);
    return box;
}
