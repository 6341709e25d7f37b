// The world map canvas: an equirectangular earth image under a longitude by
// latitude world window, whole or zoomed pixel for pixel into a
// high-resolution image, with the equator, a dotted grid and markers.
#pragma once

#include "Common/PlotPanel.h"

#include <wx/gdicmn.h>

class FlatMap : public PlotPanel
{
public:
    explicit FlatMap(wxWindow* parent);
    ~FlatMap() override;

    // Redraws the image, the equator and the grid into the off-screen bitmap
    // and asks for a repaint.
    void DrawMap();
    // Shrinks the width or the height of rect to the shape of the image
    // DrawMap draws; the top-left corner stays.
    void FitImageRect(wxRect& rect) const;
    // Sets the visible window and zoomRect around (lat, lon); writes back the
    // zoom state set and the centre of the window shown.
    void SetZoom(bool& zoom, double& lat, double& lon);
    virtual void DrawMapMarker(double lat, double lon, const wxColour& colour,
                               const wxString& label, int shape);

    // The image DrawMap draws from: the high-resolution map when it is
    // usable, else the built-in one; null with neither.
    const wxBitmap* ShownImage() const;
    // The grid's line step and dot spacing, degrees, for an image w pixels wide.
    static void GridSteps(bool zoomed, int width, int& lineStep, int& dotStep);

    double viewMinLon = 0, viewMaxLon = 1;
    double viewMinLat = 0, viewMaxLat = 1;
    bool showEquator = true;
    wxBitmap* defaultMap = nullptr; // owned: the built-in "defaultmap"
    wxBitmap* hiresMap = nullptr;   // not owned: the picker's
    bool zoomed = false;
    bool showGrid = false;
    wxRect zoomRect{0, 0, 0, 0}; // image pixels shown while zoomed
};
