// The off-screen plot canvas on which every chart and the world map are
// drawn: a panel that draws into its own bitmap through a memory DC and only
// copies that bitmap to the screen when painted.
//
// Pixels ("px") are device pixels of the bitmap, x to the right and y down.
// World units are those of the world window (x to the right, y upwards); in
// polar mode a world point is (azimuth, elevation) in degrees on a full-sky
// disc, azimuth clockwise from north with north straight below the centre.
// Every world-to-pixel value is rounded half up.
#pragma once

#include "Common/PlotPanelKept.h"

#include <array>
#include <map>
#include <utility>
#include <vector>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/panel.h>
#include <wx/pen.h>
#include <wx/string.h>

// A world point passed to PlotPanel::DrawPolygon.
struct PlotPoint
{
    double x; // world units
    double y; // world units
};

class PlotPanel : public wxPanel
{
public:
    explicit PlotPanel(wxWindow* parent);
    ~PlotPanel() override;
    PlotPanel(const PlotPanel&) = delete;
    PlotPanel& operator=(const PlotPanel&) = delete;

    // New bitmap and DC at the client size (at least 20 x 20), white, with
    // the default drawing state; everything drawn before is lost.
    virtual void ResetBitmap();
    // ResetBitmap, then Clear(background), in one fill when the colour is
    // opaque (the white beneath could not show).
    void ResetBitmapTo(const wxColour& background);
    // ResetBitmapTo(inputs.fill), then draw(*this, inputs) over it; kept as
    // a picture in layer, which comes back in place of both while the
    // inputs and the bitmap size stay the same.
    template <typename Inputs>
    void ResetBitmapTo(KeptLayer<Inputs>& layer, const typename KeptLayer<Inputs>::Value& inputs,
                       typename KeptLayer<Inputs>::Draw draw)
    {
        const bool same = layer.inputs == inputs;
        if (!same)
            layer.inputs = inputs;
        if (ResetToPicture(layer.pixels, layer.name, same, layer.inputs.fill))
            return;
        draw(*this, layer.inputs);
        KeepPicture(layer.pixels);
    }

    // ---- Frame and coordinates ---------------------------------------------

    // Plot rectangle = whole bitmap, world window 0..133.33 x 0..100 (percent
    // of the height with the panel taken as 4:3), default font, black, left
    // and above alignment, angle 0, current point at the lower left, not polar.
    void ResetScale();
    // ResetScale, then the plot rectangle from these default-frame values,
    // clipping to it, and the world window equal to them.
    void SetPlotArea(double left, double right, double bottom, double top);
    // Removes the DC's clipping and, when enable, clips to the rectangle.
    // Does not change `clipping`.
    void SetClipRect(int left, int top, int right, int bottom, bool enable);
    void SetWorld(double xMin, double xMax, double yMin, double yMax);

    // r = floor(v) + 1 when the fraction is at least 0.5, else floor(v); so
    // 2.5 gives 3 and -2.5 gives -2. Non-finite or huge values are clamped.
    static int RoundHalfUp(double v);

    void WorldToPixel(double x, double y, int& px, int& py) const;
    int WorldToPixelX(double x) const; // Cartesian only
    int WorldToPixelY(double y) const; // Cartesian only

    // ---- Lines, points, shapes -----------------------------------------------

    void MoveTo(double x, double y);
    void LineTo(double x, double y); // the end pixel is drawn too
    // LineTo through each point in turn, drawn as one stroke: a curve of
    // many short pieces costs one call to the graphics library, not two a
    // piece.
    void LinesTo(const std::vector<wxRealPoint>& points);
    void MoveToPixel(int px, int py);
    void LineToPixel(int px, int py);
    // Lines across the world window, direction alternating with index.
    void DrawLineAtY(double y, int index);
    void DrawLineAtX(double x, int index);
    void DrawPoint(double x, double y);
    // A diamond of half-diagonal markerSize round the point.
    void DrawMarker(double x, double y);
    // Filled with brush, outlined with pen, odd-even rule; at most the first
    // 1000 points are used.
    void DrawPolygon(const PlotPoint* points, int count);
    // Stretches source (the whole bitmap when null) into the destination,
    // combined by the current logical function, without a mask.
    void DrawBitmap(const wxBitmap& image, const wxRect& destination,
                    const wxRect* source = nullptr);

    // ---- Colours and pens ------------------------------------------------------

    void Clear(const wxColour& colour);
    wxColour SetColour(const wxColour& colour); // pen and text colour; the old pen colour
    int SetLineWidth(int width);                // the old width
    void SetFillColour(const wxColour& colour);
    wxBrush SetBrush(const wxBrush& newBrush); // the old brush

    // The memory DC here draws nothing under most raster operations (wxAND,
    // wxAND_REVERSE, ...). Any mode other than wxCOPY is therefore emulated:
    // from this call on, `dc` is a scratch DC over a transparent bitmap, and
    // the next call of this function combines what was drawn on it with the
    // chart's pixels, over its bounding box only (ResetBitmap drops it). Use
    // this in place of dc->SetLogicalFunction.
    void SetLogicalFunction(wxRasterOperationMode mode);
    wxRasterOperationMode GetLogicalFunction() const { return m_rasterMode; }
    // Whether the emulation may combine the pixels in place on the bitmaps'
    // cairo image surfaces (it falls back to image copies where they are not
    // such surfaces). Tests turn it off to compare the two ways.
    bool directPixels = true;

    // ---- Work kept between redraws (PlotPanelKept.cpp) -------------------------

    // Whether the canvas reuses work from one drawing for the next: the
    // bitmap and DC while the size stays, measured text extents, scaled
    // fonts and the kept layers (PlotPanelKept.h). Off, everything is done
    // again, in the same way; tests turn it off to compare.
    bool keepWork = true;
    // Forgets everything kept, the layers its callers hold too.
    void DropKeptWork();
    // The names of the kept layers served since the last ResetBitmap.
    const std::vector<const char*>& ServedFromKept() const { return m_served; }
    PlotFrame Frame() const;

    // Draws draw(*this, inputs) under the raster operation mode (as
    // SetLogicalFunction starts it, and ending it), keeping what it drew in
    // layer: while the inputs and the frame stay the same, later calls
    // combine the kept pixels with the chart in place of drawing. The
    // drawing draws lines only (no text, nothing anti-aliased; in wxCOPY
    // mode in an opaque pen) and starts with a MoveTo; the canvas's pen and
    // brush are put back after it.
    template <typename Inputs>
    void DrawKept(KeptLayer<Inputs>& layer, wxRasterOperationMode mode,
                  const typename KeptLayer<Inputs>::Value& inputs,
                  typename KeptLayer<Inputs>::Draw draw)
    {
        PlotFrame frame = Frame();
        const bool same = layer.inputs == inputs && layer.frame == frame;
        if (!same)
        {
            layer.inputs = inputs;
            layer.frame = std::move(frame);
        }
        if (BeginKept(layer.pixels, layer.name, same, mode))
            return;
        draw(*this, layer.inputs);
        EndKept();
    }

    // ---- Text (PlotPanelText.cpp) ----------------------------------------------

    void ResetFont();
    // The canvas's text font (this replaces the window font, which the
    // canvas does not use).
    bool SetFont(const wxFont& newFont) override;
    void SetTextSize(double factor);
    void ScaleFont(wxFont& target, double factor) const;
    int GetTextWidth(const wxString& text) const;
    // The extent of a text in the DC's present font (kept per font and text).
    wxSize TextExtent(const wxString& text) const;
    int CharHeight() const; // the DC's present font
    // The font's height in pixels, as wxFont::GetPixelSize gives it (which
    // measures text each time; kept per font).
    int PixelHeight(const wxFont& f) const;
    double GetTextWidthWorld(const wxString& text) const;
    void DrawText(const wxString& text);
    void DrawNumber(double value, int width, const wxString& conversion);
    void SetTextBackground(const wxColour& colour);
    // The box a text of the current font, alignment and angle would take if
    // drawn now at the current point (the axis-aligned bound when rotated).
    wxRect TextBox(const wxString& text) const;

    // Every text drawn since the last ResetBitmap with the box it took, so
    // that a layout can be checked for texts drawn over each other.
    struct DrawnText
    {
        wxString text;
        wxRect box; // px
    };
    std::vector<DrawnText> drawnTexts;

    // ---- Axes and grids (PlotPanelAxes.cpp) ------------------------------------

    void DrawGrid(double xStep, double yStep);
    void DrawAxes(double axisX, double axisY, double xTick, double yTick, double xMajor,
                  double yMajor);
    void DrawAxisLabels(double axisX, double axisY, double xLast, double yLast, double xStep,
                        double yStep);
    void DrawPolarGrid(double rimTickStep, double diameterTickStep, double spokeStep,
                       double ringStep);
    void DrawMountGrid(double rimTickStep, double diameterTickStep, double lineStep,
                       bool xOverY);
    void DrawPolarLabels(double azimuthStep, double elevationStep);
    void DrawMountLabels(double step);

    // ---- Files -------------------------------------------------------------------

    // The bitmap type for a file by its extension, lower-cased: jpg, png, tif,
    // tga, bmp; anything else (jpeg and tiff too) is wxBITMAP_TYPE_INVALID.
    static wxBitmapType GetImageType(const wxString& path);

    static const wxString ImageSaveWildcard;
    static const wxString ImageSaveExtension;
    static const wxString ImageLoadWildcard;

    // ---- State (public: the charts and the map canvas use it directly) -------

    wxMemoryDC* dc = nullptr;            // owned; draws into bitmap
    wxBitmap* bitmap = nullptr;          // owned; the client size at the last reset
    wxBrush* backgroundBrush = nullptr;  // owned; of the last Clear
    int bitmapRight = 0, bitmapBottom = 0; // px, last column and row
    int plotLeft = 0, plotRight = 0, plotTop = 0, plotBottom = 0; // px
    double plotWidth = 0, plotHeight = 0;   // px
    double plotOriginX = 0, plotOriginY = 0; // px, subtracted before the scales
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0; // world window
    double xScale = 0, yScale = 0;                 // px per world unit
    bool clipping = false;
    bool polar = false;
    int polarCentreX = 0, polarCentreY = 0; // px
    int polarRadius = 0;                    // px
    double centreElevation = 0, rimElevation = 0; // degrees at the centre and the rim
    double elevationMax = 0, elevationMin = 0;    // degrees, the clamp range
    double pixelsPerDegree = 0;                   // radial px per degree of elevation
    wxPen pen;
    wxBrush brush;
    wxFont font;
    double currentX = 0, currentY = 0;  // world
    int currentPixelX = 0, currentPixelY = 0;
    int textHeight = 0;  // px
    int alignH = 0;      // 0 left, 1 centre, 2 right
    int alignV = 0;      // 0 text above the point, 1 centred, 2 below
    int textAngle = 0;   // tenths of a degree, counter-clockwise
    double textSize = 0; // size factor: 1 is a fiftieth of the bitmap height
    bool bold = false;
    int markerSize = 2;  // px, half-diagonal of the diamond

protected:
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

private:
    // Shapes are drawn without anti-aliasing (exact pixels, as the chart
    // geometry assumes); text is drawn anti-aliased.
    static void SetShapeAntialiasing(wxDC* target, bool smooth);
    void SelectPen();
    void SelectBrush();
    // A line from the current pixel to this one, the end pixel drawn too;
    // the current point stays.
    void StrokeTo(int px, int py);
    void ClipToPlotArea();
    void DrawPolarDiametersAndTicks(double diameterTickStep);
    void DrawHorizonCircle();
    void DrawRimTicks(double rimTickStep);
    void BeginEmulatedRasterOp(wxRasterOperationMode mode);
    void EndEmulatedRasterOp();
    // Makes sure a transparent scratch bitmap of at least this size exists.
    bool MakeScratch(int width, int height);
    // The pixels of the bitmap the open emulation may have drawn on.
    wxRect EmulatedBox() const;
    // Makes this part of the scratch bitmap transparent again.
    void ClearScratch(const wxRect& box);
    // Ends any emulation without combining; the scratch bitmap is kept.
    void DropEmulatedRasterOp();
    void FreeScratch();

    wxRasterOperationMode m_rasterMode = wxCOPY;
    wxMemoryDC* m_chartDC = nullptr;     // the real DC while dc is the scratch one
    // Made once, kept while it is at least as large as the bitmap (building
    // one is slow), and transparent outside the uses.
    wxBitmap* m_scratchBitmap = nullptr;
    wxMemoryDC* m_scratchDC = nullptr;

    // Kept work (keepWork). A font is held with its extents so that its
    // data cannot be freed and another font's take its address.
    struct FontExtents
    {
        wxFont font;
        std::map<wxString, wxSize> extents;
    };
    mutable std::vector<FontExtents> m_extents;
    // Fonts with their pixel heights (PixelHeight).
    mutable std::vector<std::pair<wxFont, int>> m_pixelHeights;
    // Fonts this canvas scaled, with the height they were given.
    mutable std::vector<std::pair<wxFont, int>> m_scaledFonts;
    // The bitmap's reference count when it was made: more means someone
    // else holds it, and the next reset makes a new one.
    int m_bitmapRefs = 0;
    wxColour m_resetFill; // what ResetBitmap fills the bitmap with; white unless set
    KeptPixels* m_resetPicture = nullptr; // restored by ResetBitmap in place of the fill
    bool m_pictureRestored = false;
    KeptPixels* m_keeping = nullptr; // the open emulation keeps into this
    wxPen m_keptPen;                 // the canvas's pen and brush before it
    wxBrush m_keptBrush;
    unsigned m_generation = 1;       // of what is kept; DropKeptWork moves on
    std::vector<const char*> m_served;
    // The full-sky grids: the horizon and rings ANDed, their lines copied.
    KeptLayer<double> m_polarRings{"polar rings"};
    KeptLayer<std::array<double, 3>> m_polarLines{"polar lines"};
    KeptLayer<FrameOnly> m_mountRim{"mount rim"};
    KeptLayer<std::pair<std::array<double, 3>, bool>> m_mountLines{"mount lines"};
    // The kept layers' side of DrawKept and ResetBitmapTo: true when the
    // layer was served (same: its inputs did not change).
    bool BeginKept(KeptPixels& kept, const char* name, bool same, wxRasterOperationMode mode);
    void EndKept();
    bool ResetToPicture(KeptPixels& kept, const char* name, bool same, const wxColour& fill);
    void KeepPicture(KeptPixels& kept);
    bool RestorePicture(KeptPixels& kept);

    wxDECLARE_CLASS(PlotPanel);
    wxDECLARE_EVENT_TABLE();
};
