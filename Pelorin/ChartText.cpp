#include "Pelorin/ChartText.h"

#include <algorithm>
#include <cmath>
#include <utility>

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

// Whether the line is a name line, and after which prefix its name starts.
bool NameLine(const wxString& line, const std::vector<wxString>& namePrefixes, std::size_t& keep)
{
    for (const wxString& prefix : namePrefixes)
        if (line.StartsWith(prefix))
        {
            keep = prefix.length();
            return true;
        }
    return false;
}

} // namespace

wxString CutToWidth(const PlotPanel& p, const wxString& text, std::size_t keep, int width)
{
    const wxString ellipsis = "...";
    // No glyph is narrower than a pixel here: more characters than pixels
    // never fit, and a name of megabytes is not measured whole.
    const std::size_t most = keep + static_cast<std::size_t>(std::max(0, width)) + 1;
    if (text.length() <= most && Width(p, text) <= width)
        return text;
    keep = std::min(keep, text.length());
    const wxString kept = text.Left(keep);
    const wxString name = text.Mid(keep, most);
    auto cut = [&](std::size_t n)
    {
        wxString part = name.Left(n);
        part.Trim(true);
        return kept + part + ellipsis;
    };
    // The longest part of the name that fits with the ellipsis.
    std::size_t fits = 0;
    std::size_t over = name.length() + 1;
    while (over - fits > 1)
    {
        const std::size_t n = fits + (over - fits) / 2;
        if (Width(p, cut(n)) <= width)
            fits = n;
        else
            over = n;
    }
    return cut(fits);
}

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
                              const std::vector<wxString>& allLines,
                              const std::vector<wxString>& namePrefixes,
                              const wxString& legendSample, const wxString& magneticLine,
                              const wxString& trueLine, const MiddleText* middle,
                              const std::vector<wxRect>& keepOut)
{
    BlockBoxes boxes;
    // The fonts and the legend's place follow the block's other lines; the
    // names are cut to the room that leaves them, so that a long name makes
    // no other text smaller.
    std::vector<wxString> lines;
    for (const wxString& line : allLines)
    {
        std::size_t keep = 0;
        if (!NameLine(line, namePrefixes, keep))
            lines.push_back(line);
    }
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

    // The other lines first; each name line gets its row and is drawn last,
    // in the room the other texts leave it in that row.
    p.SetFont(blockFont);
    const int blockLine = p.CharHeight();
    struct NameRow
    {
        std::size_t index;
        int y;
        std::size_t keep;
    };
    std::vector<NameRow> names;
    int y = bottom;
    int blockTop = bottom;
    for (const wxString& line : allLines)
    {
        std::size_t keep = 0;
        p.MoveToPixel(left, y);
        p.alignH = 0;
        p.alignV = 0;
        p.textAngle = 0;
        if (NameLine(line, namePrefixes, keep))
        {
            names.push_back({boxes.block.size(), y, keep});
            boxes.block.push_back(p.TextBox(line.Left(keep)));
        }
        else
            boxes.block.push_back(PutAtPixel(p, left, y, line, 0, 0));
        blockTop = std::min(blockTop, boxes.block.back().GetTop());
        y -= blockLine;
    }

    p.SetFont(legendFont);
    const int legendBottom = above ? std::min(blockTop, middleTop) : bottom;
    boxes.legend.push_back(PutAtPixel(p, legendLeft, legendBottom, magneticLine, 0, 0));
    boxes.legend.push_back(PutAtPixel(p, legendLeft, legendBottom - legendLine, trueLine, 0, 0));

    // Each name as wide as its row allows: clear of the legend, and on the
    // horizon chart leaving the azimuth title room at its own size at its
    // place, centred on the plot (or where the other lines move it): a
    // long name is cut, it never pushes the title aside.
    auto sharesRows = [](const wxRect& a, const wxRect& b)
    { return a.GetBottom() >= b.GetTop() && a.GetTop() <= b.GetBottom(); };
    wxRect middleBox;
    int middleFrom = 0;
    int middleGap = gap;
    if (middle)
    {
        p.SetFont(middle->font);
        // The text keeps this far from its neighbours (see DrawBetween).
        middleGap = Gap(p);
        p.MoveToPixel(middle->centreX, middle->bottomY);
        p.alignH = 1;
        p.alignV = 0;
        p.textAngle = 0;
        middleBox = p.TextBox(middle->text);
        for (std::size_t i = 0; i < boxes.block.size(); ++i)
            if (sharesRows(boxes.block[i], middleBox) &&
                std::none_of(names.begin(), names.end(),
                             [&](const NameRow& n) { return n.index == i; }))
                middleFrom = std::max(middleFrom, boxes.block[i].GetRight() + 1 + middleGap);
    }
    p.SetFont(blockFont);
    for (const NameRow& n : names)
    {
        const wxString& line = allLines[n.index];
        const wxRect& row = boxes.block[n.index];
        int right = p.bitmapRight;
        for (const std::vector<wxRect>* others : {&std::as_const(boxes.legend), &keepOut})
            for (const wxRect& r : *others)
                if (sharesRows(r, row) && r.GetLeft() > left)
                    right = std::min(right, r.GetLeft() - gap - 1);
        if (middle && sharesRows(middleBox, row))
            right = std::min(
                right, std::max(middleBox.GetLeft() - middleGap - 1, middleFrom - middleGap - 1));
        boxes.block[n.index] =
            PutAtPixel(p, left, n.y, CutToWidth(p, line, n.keep, right - left + 1), 0, 0);
    }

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
