#include "Pelorin/ChartText.h"

#include <algorithm>
#include <cmath>

namespace ChartText
{

namespace
{

int Width(const PlotPanel& p, const wxString& text)
{
    return p.TextExtent(text).GetWidth();
}

int Widest(const PlotPanel& p, const std::vector<wxString>& texts)
{
    int w = 0;
    for (const wxString& t : texts)
        w = std::max(w, Width(p, t));
    return w;
}

// A blank's width between neighbouring texts.
int Gap(const PlotPanel& p)
{
    return std::max(2, p.TextExtent(" ").GetWidth());
}

} // namespace

double LineHeight(const PlotPanel& p)
{
    return p.CharHeight() / p.yScale;
}

wxRect Put(PlotPanel& p, double x, double y, const wxString& text, int alignH, int alignV,
           int angle)
{
    p.MoveTo(x, y);
    p.alignH = alignH;
    p.alignV = alignV;
    p.textAngle = angle;
    const wxRect box = p.TextBox(text);
    p.DrawText(text);
    return box;
}

wxRect PutAtPixel(PlotPanel& p, int px, int py, const wxString& text, int alignH, int alignV)
{
    p.MoveToPixel(px, py);
    p.alignH = alignH;
    p.alignV = alignV;
    p.textAngle = 0;
    const wxRect box = p.TextBox(text);
    p.DrawText(text);
    return box;
}

wxFont FitFont(PlotPanel& p, const wxFont& font, const std::vector<wxString>& texts, int width,
               int floor)
{
    p.SetFont(font);
    int h = p.PixelHeight(font);
    int w = Widest(p, texts);
    if (w <= width || h <= floor)
        return font;
    wxFont fitted = font;
    // Widths grow about in step with the height: start from that guess.
    int next = std::max(floor, static_cast<int>(std::floor(h * static_cast<double>(width) / w)));
    for (int tries = 0; tries < 64 && w > width && h > floor; ++tries)
    {
        h = std::min(h - 1, next);
        fitted.SetPixelSize(wxSize(0, h));
        p.SetFont(fitted);
        w = Widest(p, texts);
        next = h - 1;
    }
    return fitted;
}

bool Overlap(const wxRect& a, const wxRect& b)
{
    return a.Intersects(b);
}

BlockBoxes DrawBlockAndLegend(PlotPanel& p, const wxFont& font, int floor,
                              const std::vector<wxString>& lines,
                              const wxString& legendSample, const wxString& magneticLine,
                              const wxString& trueLine, const MiddleText* middle)
{
    BlockBoxes boxes;
    const int left = p.WorldToPixelX(3);
    const int bottom = p.WorldToPixelY(1);
    const int width = p.bitmapRight + 1;

    const wxFont legendFont =
        FitFont(p, font, {legendSample, magneticLine, trueLine}, width, floor);
    p.SetFont(legendFont);
    const int legendLine = p.CharHeight();
    const int legendLeft = std::max(0, width - Width(p, legendSample));
    const int gap = Gap(p);

    int middleTop = bottom;
    int middleNormal = 0;
    int middleFloor = 0;
    if (middle)
    {
        p.SetFont(middle->font);
        middleNormal = Width(p, middle->text);
        middleTop = middle->bottomY - p.CharHeight();
        wxFont smallest = middle->font;
        smallest.SetPixelSize(wxSize(0, std::min(floor, p.PixelHeight(middle->font))));
        p.SetFont(smallest);
        middleFloor = Width(p, middle->text);
    }

    // The block as large as the panel allows; the legend beside it or above
    // it; a text between them (the azimuth axis title) with room enough at
    // the smallest chart font, the block's font made smaller if need be.
    wxFont blockFont = FitFont(p, font, lines, width - left, floor);
    bool above = false;
    for (int tries = 0; tries < 200; ++tries)
    {
        p.SetFont(blockFont);
        const int blockRight = left + Widest(p, lines) - 1;
        above = !lines.empty() && blockRight + gap >= legendLeft;
        if (!middle)
            break;
        const int from = blockRight + 1 + gap;
        int to = above ? width : legendLeft - gap;
        const int normalLeft = middle->centreX - middleNormal / 2;
        if (from <= normalLeft && normalLeft + middleNormal <= to)
            break;
        if (middleFloor <= to - from)
            break;
        if (!above)
        {
            above = true;
            to = width;
            if (middleFloor <= to - from)
                break;
        }
        const int h = p.PixelHeight(blockFont);
        if (h <= floor)
            break;
        blockFont.SetPixelSize(wxSize(0, h - 1));
    }

    p.SetFont(blockFont);
    const int blockLine = p.CharHeight();
    int y = bottom;
    int blockTop = bottom;
    for (const wxString& line : lines)
    {
        boxes.block.push_back(PutAtPixel(p, left, y, line, 0, 0));
        blockTop = std::min(blockTop, boxes.block.back().GetTop());
        y -= blockLine;
    }

    p.SetFont(legendFont);
    const int legendBottom = above ? std::min(blockTop, middleTop) : bottom;
    boxes.legend.push_back(PutAtPixel(p, legendLeft, legendBottom, magneticLine, 0, 0));
    boxes.legend.push_back(PutAtPixel(p, legendLeft, legendBottom - legendLine, trueLine, 0, 0));

    if (middle)
    {
        std::vector<wxRect> obstacles = boxes.block;
        obstacles.insert(obstacles.end(), boxes.legend.begin(), boxes.legend.end());
        boxes.middle = DrawBetween(p, middle->font, floor, middle->text, middle->centreX,
                                   middle->bottomY, obstacles);
    }
    return boxes;
}

wxRect DrawBetween(PlotPanel& p, const wxFont& font, int floor, const wxString& text,
                   int centreX, int bottomY, const std::vector<wxRect>& obstacles)
{
    p.SetFont(font);
    p.MoveToPixel(centreX, bottomY);
    p.alignH = 1;
    p.alignV = 0;
    p.textAngle = 0;
    const wxRect wanted = p.TextBox(text);
    bool clear = wanted.GetLeft() >= 0 && wanted.GetRight() <= p.bitmapRight;
    for (const wxRect& r : obstacles)
        clear = clear && !Overlap(r, wanted);
    if (clear)
        return PutAtPixel(p, centreX, bottomY, text, 1, 0);

    // The room between the obstacles beside it, in the rows it takes.
    const int gap = Gap(p);
    int from = 0;
    int to = p.bitmapRight + 1;
    for (const wxRect& r : obstacles)
    {
        if (r.GetBottom() < wanted.GetTop() || r.GetTop() > wanted.GetBottom())
            continue;
        if (r.GetLeft() + r.GetWidth() / 2 < centreX)
            from = std::max(from, r.GetRight() + 1 + gap);
        else
            to = std::min(to, r.GetLeft() - gap);
    }
    const wxFont fitted = FitFont(p, font, {text}, std::max(0, to - from), floor);
    p.SetFont(fitted);
    return PutAtPixel(p, (from + to) / 2, bottomY, text, 1, 0);
}

} // namespace ChartText
