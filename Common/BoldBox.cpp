#include "Common/BoldBox.h"

#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

namespace
{
// Pixels the frame takes on both sides of its title, with a margin.
constexpr int TitleRoom = 20;
} // namespace

void BoldTitles(std::initializer_list<wxStaticBoxSizer*> groups)
{
    for (wxStaticBoxSizer* group : groups)
    {
        wxStaticBox* box = group->GetStaticBox();
        const wxFont normal = box->GetFont();
        wxFont bold = normal;
        bold.MakeBold();
        box->SetFont(bold);
        for (wxWindow* child : box->GetChildren())
            child->SetFont(normal);
        // GTK does not widen a box for its title: the group is at least as
        // wide as the title and the room the frame leaves round it.
        const int title = box->GetTextExtent(box->GetLabel()).GetWidth() + TitleRoom;
        const wxSize least = group->GetMinSize();
        if (least.GetWidth() < title)
            group->SetMinSize(wxSize(title, least.GetHeight()));
    }
}
