// Report writer for PDF: the same paragraph, table, row and cell operations
// as HtmlReport, collected as markup and laid out on A4 portrait pages by
// PdfLayout. Markup is handed over only when no paragraph and no table is
// open, so every piece laid out is a whole paragraph or a whole table; the
// rows of a table go over one by one as they are finished, and the table is
// laid out at its last EndTable, so a long list is never held as markup.
#pragma once

#include "Common/PdfLayout.h"

#include <wx/string.h>

#include <memory>
#include <vector>

class PdfReport
{
public:
    // Creates the document when the path can be written (the write check
    // logs why not); margins 20 mm left and right, 15 mm top; one first page.
    PdfReport(const wxString& path, const wxString& creator);
    virtual ~PdfReport(); // Close(), then ReleaseDocument()
    PdfReport(const PdfReport&) = delete;
    PdfReport& operator=(const PdfReport&) = delete;

    void ReleaseDocument();
    // Saves to the path when both are set (true when there was nothing to
    // save); the path is emptied and the document released in every case.
    bool SaveDocument();
    // Closes open markup, lays it out and saves: the result of saving.
    bool Close();

    // Document information, the title and the version line.
    void WriteHeader();
    // Appends markup; hands everything pending over to the layout when no
    // paragraph is open and no table (an empty markup only hands over).
    void Write(const wxString& markup);
    // Keywords: "red", "mid", "midred", "top", "ver" or "8", "note", "12";
    // anything else is a plain paragraph.
    void StartParagraph(const wxString& keyword);
    void EndParagraph();
    // A bold left-aligned paragraph of the escaped text in a font size (pt).
    void WriteHeading(const wxString& text, int sizePoints);

    // cssClass "nofrill": no borders. widths: millimetres, may be null.
    void StartTable(const wxString& cssClass, const std::vector<double>* widths);
    void EndTable();
    void StartRow(const wxString& cssClass);
    void EndRow();
    void StartCell(int columnSpan, int rowSpan, const wxString& cssClass);
    // A cell holding a paragraph of the keyword; the paragraph stays open.
    void WriteCell(const wxString& text, const wxString& cssClass, int columnSpan,
                   int rowSpan);
    // Tab-separated fields as HtmlReport::WriteRow; the row stays open.
    void WriteRow(const wxString& text, const wxString& cssClass);

    // Page set-up in mm (right < 0: as left). The constructor has already
    // done both; AddPage adds nothing while the current page is empty.
    void SetMargins(double left, double top, double right = -1);
    void AddPage();

    // The document layer.
    std::unique_ptr<PdfLayout> m_Document; // null when the file cannot be written
    wxString m_Path;                       // emptied once the document is saved
    wxString m_Creator;                    // version text: creator, author, version line
    int m_PaperSize = 3;                   // A4
    int m_Orientation = 1;                 // portrait

    // The report layer.
    bool m_ParagraphOpen = false;
    int m_OpenRows = 0;
    int m_OpenCells = 0;
    int m_TableDepth = 0;
    wxString m_Title = "REPORT TITLE"; // plain text; escaped where it enters the markup
    wxString m_Pending;                // markup not yet handed to the layout
    bool m_FontOpen = false;
    bool m_BoldOpen = false;

private:
    void CloseOpenCell();
    // The finished rows of the outermost table, to the layout.
    void HandOverRows();
};
