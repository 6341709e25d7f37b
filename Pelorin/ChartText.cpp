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

// The largest value between `holds`, for which test holds, and `fails`, for
// which it does not, where test holds; test must not turn false going
// towards `holds`.
int LargestThatHolds(int holds, int fails, const std::function<bool(int)>& test)
{
    while (fails - holds > 1)
    {
        const int mid = holds + (fails - holds) / 2;
        if (test(mid))
            holds = mid;
        else
            fails = mid;
    }
    return holds;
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

namespace
{

// A text of the layout as it would be drawn: where and how, and its box.
struct Placed
{
    wxString text;
    int x = 0;
    int y = 0;
    int alignH = 0;
    wxRect box;
};

// The texts below the plot as one arrangement at one set of fonts puts them.
struct Footing
{
    std::vector<Placed> block; // bottom first; a name line holds the room it is given
    std::vector<Placed> legend;
    Placed title;
    bool hasTitle = false;
    int gap = 2;
};

Placed PlaceAt(PlotPanel& p, int x, int y, const wxString& text, int alignH)
{
    p.MoveToPixel(x, y);
    p.alignH = alignH;
    p.alignV = 0;
    p.textAngle = 0;
    return {text, x, y, alignH, p.TextBox(text)};
}

// The text a name line keeps room for: the whole line, or its prefix and
// first WholeNameLength characters of the name with "...".
wxString NameRoom(const wxString& line, std::size_t keep)
{
    if (line.length() <= keep + WholeNameLength)
        return line;
    return line.Left(keep + WholeNameLength) + "...";
}

// The font at the share of its height, not below the floor (nor above its
// own height).
wxFont Scaled(const PlotPanel& p, const wxFont& font, double share, int floor)
{
    const int h = p.PixelHeight(font);
    const int scaled = std::max(std::min(floor, h), PlotPanel::RoundHalfUp(h * share));
    if (scaled >= h)
        return font;
    wxFont smaller = font;
    smaller.SetPixelSize(wxSize(0, scaled));
    return smaller;
}

Footing Arrange(PlotPanel& p, const FootTexts& t, FootArrangement arrangement,
                const wxFont& blockFont, const wxFont& legendFont, const wxFont& titleFont)
{
    Footing f;
    p.SetFont(blockFont);
    f.gap = Gap(p);
    const int blockLine = p.CharHeight();
    int y = t.bottom;
    int blockTop = t.bottom;
    for (const wxString& line : t.lines)
    {
        std::size_t keep = 0;
        const bool name = NameLine(line, t.namePrefixes, keep);
        f.block.push_back(PlaceAt(p, t.blockLeft, y, name ? NameRoom(line, keep) : line, 0));
        blockTop = std::min(blockTop, f.block.back().box.GetTop());
        y -= blockLine;
    }

    p.SetFont(legendFont);
    const int legendLine = p.CharHeight();
    const int legendLeft = std::max(0, p.bitmapRight + 1 - Width(p, t.legendSample));
    const int legendBottom =
        arrangement == FootArrangement::OwnRows && !t.lines.empty() ? blockTop : t.bottom;
    f.legend.push_back(PlaceAt(p, legendLeft, legendBottom, t.magneticLine, 0));
    f.legend.push_back(PlaceAt(p, legendLeft, legendBottom - legendLine, t.trueLine, 0));

    f.hasTitle = !t.title.empty();
    if (f.hasTitle)
    {
        p.SetFont(titleFont);
        const int above = std::min(blockTop, f.legend.back().box.GetTop());
        const int bottom = arrangement == FootArrangement::InPlace ? t.titleBottom : above;
        f.title = PlaceAt(p, t.titleCentreX, bottom, t.title, 1);
    }
    return f;
}

bool Fits(const PlotPanel& p, const Footing& f, const Refused& refused)
{
    const wxRect panel(0, 0, p.bitmapRight + 1, p.bitmapBottom + 1);
    std::vector<std::vector<wxRect>> groups(3);
    for (const Placed& l : f.block)
        groups[0].push_back(l.box);
    for (const Placed& l : f.legend)
        groups[1].push_back(l.box);
    if (f.hasTitle)
        groups[2].push_back(f.title.box);
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (const wxRect& box : groups[g])
        {
            if (!panel.Contains(box) || (refused && refused(box)))
                return false;
            // Texts side by side keep a blank apart.
            const wxRect near = wxRect(box).Inflate(f.gap, 0);
            for (std::size_t other = g + 1; other < groups.size(); ++other)
                for (const wxRect& b : groups[other])
                    if (near.Intersects(b))
                        return false;
        }
    return true;
}

} // namespace

FootPlan PlanFoot(PlotPanel& p, const FootTexts& texts, int floor, const Refused& refused)
{
    FootPlan plan;
    // The legend never wider than the panel.
    const wxFont legendFont =
        FitFont(p, texts.blockFont, {texts.legendSample, texts.magneticLine, texts.trueLine},
                p.bitmapRight + 1, floor);
    const bool titled = !texts.title.empty();
    // All the fonts shrink by one share; the steps are those of the largest.
    const int largest =
        std::max(p.PixelHeight(texts.blockFont), titled ? p.PixelHeight(texts.titleFont) : 0);
    auto fonts = [&](int height, FootPlan& into)
    {
        const double share = largest > 0 ? static_cast<double>(height) / largest : 1;
        into.blockFont = Scaled(p, texts.blockFont, share, floor);
        into.legendFont = Scaled(p, legendFont, share, floor);
        into.titleFont = titled ? Scaled(p, texts.titleFont, share, floor) : texts.titleFont;
    };
    auto fitsAt = [&](FootArrangement a, int height, FootPlan& into)
    {
        fonts(height, into);
        into.arrangement = a;
        into.fits =
            Fits(p, Arrange(p, texts, a, into.blockFont, into.legendFont, into.titleFont), refused);
        return into.fits;
    };
    const int smallest = std::min(largest, floor);
    for (FootArrangement a :
         {FootArrangement::InPlace, FootArrangement::TitleAbove, FootArrangement::OwnRows})
    {
        if (a == FootArrangement::TitleAbove && !titled)
            continue;
        if (fitsAt(a, largest, plan))
            return plan;
        FootPlan at;
        if (!fitsAt(a, smallest, at))
            continue;
        // The largest height that fits, between one that does and one that
        // does not.
        int fitting = smallest;
        int over = largest;
        while (over - fitting > 1)
        {
            const int mid = fitting + (over - fitting) / 2;
            FootPlan tried;
            if (fitsAt(a, mid, tried))
                fitting = mid;
            else
                over = mid;
        }
        fitsAt(a, fitting, plan);
        return plan;
    }
    fitsAt(FootArrangement::OwnRows, smallest, plan);
    return plan;
}

FootBoxes DrawFoot(PlotPanel& p, const FootTexts& texts, const FootPlan& plan,
                   const Refused& refused)
{
    const Footing f =
        Arrange(p, texts, plan.arrangement, plan.blockFont, plan.legendFont, plan.titleFont);
    FootBoxes boxes;
    p.SetFont(plan.legendFont);
    for (const Placed& l : f.legend)
        boxes.legend.push_back(PutAtPixel(p, l.x, l.y, l.text, l.alignH, 0));
    if (f.hasTitle)
    {
        p.SetFont(plan.titleFont);
        boxes.title = PutAtPixel(p, f.title.x, f.title.y, f.title.text, f.title.alignH, 0);
    }

    // Each name line as wide as its row lets it be: up to the next text
    // beside it, the panel's edge or a refused place.
    p.SetFont(plan.blockFont);
    auto sharesRows = [](const wxRect& a, const wxRect& b)
    { return a.GetBottom() >= b.GetTop() && a.GetTop() <= b.GetBottom(); };
    std::vector<wxRect> beside = boxes.legend;
    if (f.hasTitle)
        beside.push_back(boxes.title);
    for (std::size_t i = 0; i < f.block.size(); ++i)
    {
        const Placed& l = f.block[i];
        const wxString& line = texts.lines[i];
        std::size_t keep = 0;
        if (!NameLine(line, texts.namePrefixes, keep) || l.text == line)
        {
            boxes.block.push_back(PutAtPixel(p, l.x, l.y, line, 0, 0));
            continue;
        }
        int right = p.bitmapRight;
        for (const wxRect& r : beside)
            if (sharesRows(r, l.box) && r.GetLeft() > l.box.GetLeft())
                right = std::min(right, r.GetLeft() - f.gap - 1);
        auto shown = [&](int width) { return CutToWidth(p, line, keep, width); };
        auto allowed = [&](int width)
        {
            const Placed at = PlaceAt(p, l.x, l.y, shown(width), 0);
            return !refused || !refused(at.box);
        };
        // The room planned for it always does; more where the row allows.
        const int planned = l.box.GetWidth();
        const int most = std::max(planned, right - l.x + 1);
        const int fitting = allowed(most) ? most : LargestThatHolds(planned, most, allowed);
        boxes.block.push_back(PutAtPixel(p, l.x, l.y, shown(fitting), 0, 0));
    }
    return boxes;
}

int LowestRowThatFits(int lowest, int highest, const std::function<bool(int)>& fits)
{
    // Where even the highest does not, height is not what is missing.
    if (highest >= lowest || fits(lowest) || !fits(highest))
        return lowest;
    return LargestThatHolds(highest, lowest, fits);
}

} // namespace ChartText
