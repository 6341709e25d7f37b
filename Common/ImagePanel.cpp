/*
 * Both windows do their drawing in OnPaint: the panel fills its background and lays the bitmap
 * over it, while the text draws its label without filling anything first. The text gets its paint
 * events through its event table; the panel has no table and depends on the binding made by its
 * creator.
 */
#include "Common/ImagePanel.h"

#include <wx/dcclient.h>

wxIMPLEMENT_CLASS(wxImagePanel, wxPanel);

wxImagePanel::wxImagePanel(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ImagePanel")
{
}

void wxImagePanel::OnPaint(wxPaintEvent& /*event*/)
{
    // The paint DC comes before the test for a bitmap, since a paint handler must create one even
    // when there is no picture to draw.
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (!bitmap.IsOk())
        return;
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    // Neither side may be 0, as both are divisors below. The scales are independent: a 200 x 100
    // bitmap on a 400 x 300 panel gets 2.0 and 3.0, so its proportions change.
    if (scaleToFit && width > 0 && height > 0)
    {
        const wxSize size = GetSize();
        dc.SetUserScale(static_cast<double>(size.GetWidth()) / width,
                        static_cast<double>(size.GetHeight()) / height);
    }
    dc.DrawBitmap(bitmap, 0, 0, false);
    dc.SetUserScale(1, 1);
}

wxIMPLEMENT_DYNAMIC_CLASS(TransparentStaticText, TransparentStaticTextBase);

wxBEGIN_EVENT_TABLE(TransparentStaticText, TransparentStaticTextBase)
    EVT_PAINT(TransparentStaticText::OnPaint)
wxEND_EVENT_TABLE()

TransparentStaticText::TransparentStaticText(wxWindow* parent, wxWindowID id,
                                             const wxString& label, const wxPoint& pos,
                                             const wxSize& size, long style,
                                             const wxString& name)
{
    Create(parent, id, label, pos, size, style, name);
}

bool TransparentStaticText::Create(wxWindow* parent, wxWindowID id, const wxString& label,
                                   const wxPoint& pos, const wxSize& size, long style,
                                   const wxString& name)
{
    // Nothing may clear the window before the label is painted.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    return TransparentStaticTextBase::Create(parent, id, label, pos, size, style, name);
}

void TransparentStaticText::OnPaint(wxPaintEvent& /*event*/)
{
    wxPaintDC dc(this);
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    const wxString label = GetLabel();
    const wxSize size = dc.GetSize();
    // The window style carries other flags too, so only the alignment bits are passed on; with
    // none set, the label goes to the top left.
    const int alignment = static_cast<int>(
        GetWindowStyle() &
        (wxALIGN_CENTRE_HORIZONTAL | wxALIGN_RIGHT | wxALIGN_BOTTOM | wxALIGN_CENTRE_VERTICAL));
    dc.DrawLabel(label, wxNullBitmap, wxRect(0, 0, size.GetWidth(), size.GetHeight()), alignment,
                 -1);
}
