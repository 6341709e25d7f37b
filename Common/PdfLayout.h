// Lays out a small HTML-like markup on A4 portrait PDF pages with the core
// fonts (Helvetica, Times, Courier; regular, bold, italic) in WinAnsi text:
// paragraphs (align left, center, right, justify) with <b>, <i>, <font size
// color> and <br/>, and tables (border, cellpadding, <colgroup><col width>,
// colspan, rowspan) that carry on to the next page. Lengths are millimetres
// from the top-left corner of the page, font sizes points. Characters that
// WinAnsi lacks are written as '?'. The PDF library stays behind this class.
#pragma once

#include <wx/string.h>

#include <ctime>
#include <memory>

class PdfLayout
{
public:
    PdfLayout();
    ~PdfLayout();
    PdfLayout(const PdfLayout&) = delete;
    PdfLayout& operator=(const PdfLayout&) = delete;

    // False when the PDF library could not create a document.
    bool IsOk() const;

    // Document information.
    void SetCreator(const wxString& text);
    void SetAuthor(const wxString& text);
    void SetTitle(const wxString& text);
    void SetSubject(const wxString& text);
    void SetCreationDate(std::time_t utcSeconds);
    // A viewer opens the document fitted to the page, pages one below the other.
    void SetDisplayModeFullPageContinuous();

    // family "Helvetica" (also "Arial"), "Times" or "Courier"; style holds
    // 'B' and/or 'I' or is empty; size in points. Markup starts in this
    // family and size, upright and regular, unless it asks otherwise.
    void SetFont(const wxString& family, const wxString& style, double sizePoints);
    // The least distance between baselines, in mm; larger fonts get more.
    void SetLineHeight(double millimetres);
    // right < 0: the same as left. The bottom margin is fixed at 20 mm.
    void SetMargins(double left, double top, double right = -1);

    // Starts a new page unless the current one is still empty: a document
    // never has a blank page, and always has at least one page when saved.
    void AddPage();

    // Lays out one or more complete elements from the current position on.
    // Markup that is not well formed is logged and laid out as plain text.
    void WriteXml(const wxString& markup);

    // A table may also come in pieces, so that a long one is never held as
    // markup: the table element with no rows (attributes and widths), then
    // its rows as they are written (complete <tr> elements; anything else
    // between them is left out, as inside a table), then its end, which lays
    // it out from the current position on, page by page. Nothing of it is
    // laid out before. Other markup, or a second table, ends an open one
    // first. A piece that is not well formed is logged; a row piece's text
    // then comes as plain text after the table.
    void StartTableXml(const wxString& table);
    void WriteTableRowsXml(const wxString& rows);
    void EndTableXml();

    bool SaveAsFile(const wxString& path);

    int PageCount() const;
    double GetY() const; // current position, mm from the top of the page

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};
