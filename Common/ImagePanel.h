// Two small windows that let a dialog show its texts directly on a picture:
// a panel that paints a bitmap (optionally stretched to its size) and a
// static text that paints only its letters.
#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#if defined(__WXGTK__)
// The native GTK label never sends paint events; the generic one does.
#include <wx/generic/stattextg.h>
using TransparentStaticTextBase = wxGenericStaticText;
#else
using TransparentStaticTextBase = wxStaticText;
#endif

// A panel painting `bitmap`; its creator binds the panel's paint event to
// OnPaint.
class wxImagePanel : public wxPanel
{
public:
    explicit wxImagePanel(wxWindow* parent, wxWindowID id = wxID_ANY);

    void OnPaint(wxPaintEvent& event);

    wxBitmap bitmap;         // the picture; null until assigned
    bool scaleToFit = false; // stretch the picture to the panel's size

    wxDECLARE_CLASS(wxImagePanel);
};

// A static text that paints its label and nothing else, so that what lies
// beneath it shows round and between the letters.
class TransparentStaticText : public TransparentStaticTextBase
{
public:
    TransparentStaticText() = default;
    TransparentStaticText(wxWindow* parent, wxWindowID id, const wxString& label,
                          const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize, long style = 0,
                          const wxString& name = "staticText");

    bool Create(wxWindow* parent, wxWindowID id, const wxString& label,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0, const wxString& name = "staticText");

    virtual void OnPaint(wxPaintEvent& event);

    wxDECLARE_DYNAMIC_CLASS(TransparentStaticText);
    wxDECLARE_EVENT_TABLE();
};
