// The core fonts of a PdfLayout document, the width of WinAnsi text set in
// them, and paragraphs broken into lines of a given width (mm). Used by
// PdfLayout alone.
#pragma once

#include "Common/PdfMarkup.h"

#include <hpdf.h>

#include <string>
#include <vector>

namespace PdfFlow
{

constexpr double PointsPerMm = 72.0 / 25.4;

// WinAnsi bytes of a text: what Windows-1252 lacks, its undefined bytes and
// control characters become '?'; a non-breaking space prints as a space.
std::string WinAnsi(const wxString& text);

// A piece of a laid-out line, x relative to the line's start.
struct Piece
{
    double x;
    std::string bytes;
    Style style;
};

struct Line
{
    std::vector<Piece> pieces;
    double width = 0;  // natural width, mm
    double height = 0; // line height, mm
    int spaces = 0;    // stretchable gaps (justify)
    bool lastInBlock = false;
    std::vector<int> spaceBefore; // per piece: gaps before it (justify)
};

// The fonts a document has used, each loaded on first use.
class Fonts
{
public:
    HPDF_Doc doc = nullptr;

    // Null without a document or when the library refuses the font.
    HPDF_Font Get(const Style& s);
    // The width of the bytes in mm.
    double TextWidth(const std::string& bytes, const Style& s);

private:
    HPDF_Font m_fonts[3][4] = {}; // face, bold + 2 * italic
};

class LineBreaker
{
public:
    // lineHeight: the least distance between baselines, mm; docStyle: the
    // style of an empty line.
    LineBreaker(Fonts& fonts, double lineHeight, const Style& docStyle)
        : m_fonts(fonts), m_lineHeight(lineHeight), m_docStyle(docStyle)
    {
    }

    // The line height of a style: the least distance or more for a large font.
    double LineHeightFor(const Style& s) const;
    // The height of an empty line.
    double EmptyLineHeight() const { return LineHeightFor(m_docStyle); }
    // Words are runs of text items with no space or break between them; a
    // word longer than the line is broken by characters.
    std::vector<Line> BreakLines(const Paragraph& p, double width) const;
    // Widest line and widest word of a paragraph, unwrapped; each only grows.
    void NaturalWidths(const Paragraph& p, double& widest, double& longestWord) const;

private:
    Fonts& m_fonts;
    double m_lineHeight;
    Style m_docStyle;
};

double LinesHeight(const std::vector<Line>& lines);

} // namespace PdfFlow
