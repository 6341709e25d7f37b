/*
 * Turns report calls into markup collected in m_Pending and passes it to a PdfLayout in complete
 * pieces. Write sends text straight on between tables and paragraphs, while the rows of an
 * outermost table go through HandOverRows and a nested table travels inside its outer row. The
 * counts of open tables, rows and cells tell each Start call what is still open at its own level,
 * so it can close that first and callers may leave out EndParagraph or EndRow. Close ends whatever
 * is open and saves.
 */
#include "Common/PdfReport.h"

#include "Common/HtmlReport.h"
#include "Common/Platform.h"
#include "Common/zwxFileCommon.h"

#include <wx/filename.h>

#include <ctime>

namespace
{

const double LeftMarginMm = 20;
const double TopMarginMm = 15;

struct Keyword
{
    const char* name;
    const char* markup;
    bool font;
    bool bold;
};

// The flags have to match the tags in the markup, because EndParagraph closes only what they name:
// "top" opens font and b, so both are true, while "mid" opens neither.
const Keyword Keywords[] = {
    {"red", "<p><font color=\"red\">", true, false},
    {"mid", "<p align=\"center\">", false, false},
    {"midred", "<p align=\"center\"><font color=\"red\">", true, false},
    {"top", "<p align=\"center\"><font size=\"12\"><b>", true, true},
    {"ver", "<p><font size=\"8\">", true, false},
    {"8", "<p><font size=\"8\">", true, false},
    {"note", "<p align=\"justify\"><font size=\"8\">", true, false},
    {"12", "<p><font size=\"12\">", true, false},
};

} // namespace

PdfReport::PdfReport(const wxString& path, const wxString& creator)
{
    // On failure m_Path stays empty and m_Document null. The other methods test the document
    // before using it, so a report without a file can still be driven through the same calls.
    if (!qzFileCommon::CanWriteFile(wxFileName(path)))
        return;
    m_Path = path;
    m_Document.reset(new PdfLayout);
    if (!m_Document->IsOk())
    {
        m_Document.reset();
        m_Path.clear();
        return;
    }
    if (!creator.empty())
        m_Document->SetCreator(creator);
    m_Document->SetCreationDate(std::time(nullptr));
    m_Document->SetDisplayModeFullPageContinuous();
    m_Document->SetFont("Helvetica", wxString(), 10);
    m_Document->SetLineHeight(4);
    SetMargins(LeftMarginMm, TopMarginMm, -1);
    AddPage();
}

PdfReport::~PdfReport()
{
    // The result is dropped here, so a caller who must know whether the file was saved calls Close
    // itself. ReleaseDocument then finds path and document already cleared.
    Close();
    ReleaseDocument();
}

void PdfReport::ReleaseDocument()
{
    SaveDocument();
}

bool PdfReport::SaveDocument()
{
    bool saved = true;
    if (!m_Path.empty() && m_Document)
        saved = m_Document->SaveAsFile(m_Path);
    m_Path.clear();
    m_Document.reset();
    return saved;
}

bool PdfReport::Close()
{
    bool saved = true;
    if (!m_Path.empty() && m_Document)
    {
        // Finished rows of an outermost table have already left m_Pending, so the depth is tested
        // too: an open table must be ended before saving even when no text is pending.
        if (!m_Pending.empty() || m_TableDepth > 0)
        {
            EndParagraph();
            while (m_TableDepth > 0)
                EndTable();
            m_OpenRows = 0;
            m_OpenCells = 0;
            m_ParagraphOpen = false;
            Write(wxString());
        }
        saved = SaveDocument();
    }
    m_Path.clear();
    m_Document.reset();
    return saved;
}

// Takes m_Title and m_Creator as they are at the call, so set both before it; an empty one leaves
// out its line.
void PdfReport::WriteHeader()
{
    if (!m_Document)
        return;
    m_Document->SetCreator(m_Creator);
    m_Document->SetAuthor(m_Creator);
    m_Document->SetTitle(m_Title);
    m_Document->SetSubject(m_Title);
    // Outside a table WriteHeading hands its text over before it returns, so the taller line
    // height must be set before that call and put back after it.
    m_Document->SetLineHeight(6);
    m_Document->SetFont("Helvetica", "B", 18);
    if (!m_Title.empty())
        WriteHeading(m_Title, 18);
    m_Document->SetLineHeight(4);
    if (!m_Creator.empty())
    {
        StartParagraph("ver");
        Write(qzFileCommon::HTMLEscape(m_Creator));
        Write("<br />");
        EndParagraph();
    }
    m_Document->SetFont("Helvetica", wxString(), 10);
    m_Document->SetLineHeight(4);
}

void PdfReport::Write(const wxString& markup)
{
    if (!m_Document)
        return;
    m_Pending += markup;
    if (!m_ParagraphOpen && m_TableDepth <= 0 && !m_Pending.empty())
    {
        m_Document->WriteXml(m_Pending);
        m_Pending.clear();
    }
}

void PdfReport::StartParagraph(const wxString& keyword)
{
    EndParagraph();
    // Set before the opening tag is written; otherwise Write would hand the layout a lone opening
    // tag.
    m_ParagraphOpen = true;
    for (const Keyword& k : Keywords)
        if (keyword == k.name)
        {
            m_FontOpen = k.font;
            m_BoldOpen = k.bold;
            Write(k.markup);
            return;
        }
    Write("<p>");
}

// Closes in the reverse of the opening order: b, then font, then p. With nothing open it adds no
// text, so other methods can call it first without checking.
void PdfReport::EndParagraph()
{
    wxString end;
    if (m_BoldOpen)
        end += "</b>";
    if (m_FontOpen)
        end += "</font>";
    if (m_ParagraphOpen)
        end += "</p>";
    // Cleared before Write, which would otherwise take the paragraph as open and hold the finished
    // text back.
    m_BoldOpen = false;
    m_FontOpen = false;
    m_ParagraphOpen = false;
    Write(end);
}

void PdfReport::WriteHeading(const wxString& text, int sizePoints)
{
    EndParagraph();
    m_ParagraphOpen = true;
    Write(wxString::Format("<p align=\"left\"><font size=\"%i\"><b>", sizePoints));
    m_FontOpen = true;
    m_BoldOpen = true;
    Write(qzFileCommon::HTMLEscape(text));
    EndParagraph();
}

void PdfReport::StartTable(const wxString& cssClass, const std::vector<double>* widths)
{
    EndParagraph();
    // Counted before any markup is written: depth 1 marks an outermost table, and at depth 2 Write
    // keeps the nested opening tag pending.
    ++m_TableDepth;
    m_ParagraphOpen = false;
    wxString markup = "<table";
    markup += cssClass == "nofrill" ? " border=\"0\"" : " border=\"1\"";
    markup += " cellpadding=\"2\">";
    if (widths && !widths->empty())
    {
        markup += "<colgroup>";
        for (double width : *widths)
            markup += Platform::FormatC("<col width=\"%3.1f\" /> ", width);
        markup += "</colgroup>";
    }
    // The rows of an outermost table go to the layout as they are finished
    // (see EndRow); a table inside it stays pending with its row.
    if (m_TableDepth == 1 && m_Document)
        m_Document->StartTableXml(markup + "</table>");
    else
        Write(markup + "<tbody>");
}

void PdfReport::EndTable()
{
    EndParagraph();
    // The innermost table has an open row only when the row count reaches the depth. For a nested
    // table without a row yet, depth is 2 and rows 1, so the outer row is left open.
    if (m_OpenRows > 0 && m_OpenRows >= m_TableDepth)
        EndRow();
    wxString markup;
    if (m_TableDepth == 1 && m_Document)
    {
        HandOverRows();
        m_Document->EndTableXml();
    }
    else if (m_TableDepth > 0)
        markup += "</tbody></table>";
    markup += "<br />";
    // Lowered before Write, so that after an outermost table the line break goes to the page flow
    // at once.
    if (m_TableDepth > 0)
        --m_TableDepth;
    m_ParagraphOpen = false;
    Write(markup);
}

void PdfReport::StartRow(const wxString& /*cssClass*/)
{
    EndParagraph();
    if (m_OpenRows > 0 && m_OpenRows >= m_TableDepth)
        EndRow();
    Write("<tr>");
    if (m_OpenRows < m_TableDepth)
        ++m_OpenRows;
    // The new row has no cell yet, so the cell count must stay below the row count; with equal
    // counts StartCell would close a cell that was never opened.
    if (m_OpenCells > 0 && m_OpenCells >= m_OpenRows)
        --m_OpenCells;
    m_ParagraphOpen = false;
}

void PdfReport::CloseOpenCell()
{
    // Equal counts mean the innermost row has an open cell. When a nested row has just begun, rows
    // is 2 and cells 1: that cell is the outer one holding the nested table, and it stays open.
    if (m_OpenCells > 0 && m_OpenCells >= m_OpenRows)
    {
        EndParagraph();
        Write("</td>");
        --m_OpenCells;
    }
    m_ParagraphOpen = false;
}

void PdfReport::EndRow()
{
    EndParagraph();
    if (m_OpenRows > 0)
    {
        CloseOpenCell();
        Write("</tr>");
        --m_OpenRows;
    }
    if (m_OpenCells > m_OpenRows)
        m_OpenCells = m_OpenRows;
    m_ParagraphOpen = false;
    // A nested row ends at depth 2 or more and waits in m_Pending until its outermost row is
    // finished.
    if (m_TableDepth == 1 && m_OpenRows == 0)
        HandOverRows();
}

void PdfReport::HandOverRows()
{
    if (m_Document && !m_Pending.empty())
        m_Document->WriteTableRowsXml(m_Pending);
    m_Pending.clear();
}

void PdfReport::StartCell(int columnSpan, int rowSpan, const wxString& /*cssClass*/)
{
    if (!(columnSpan > 0 && rowSpan > 0))
        return;
    EndParagraph();
    CloseOpenCell();
    wxString markup = "<td";
    if (columnSpan > 1)
        markup += wxString::Format(" colspan=\"%i\"", columnSpan);
    if (rowSpan > 1)
        markup += wxString::Format(" rowspan=\"%i\"", rowSpan);
    Write(markup + ">");
    if (m_OpenCells < m_OpenRows)
        ++m_OpenCells;
    m_ParagraphOpen = false;
}

void PdfReport::WriteCell(const wxString& text, const wxString& cssClass, int columnSpan,
                          int rowSpan)
{
    StartCell(columnSpan, rowSpan, cssClass);
    StartParagraph(cssClass);
    Write(qzFileCommon::HTMLEscape(text));
}

void PdfReport::WriteRow(const wxString& text, const wxString& cssClass)
{
    StartRow(wxString());
    for (const ReportField& field : HtmlReport::SplitRow(text))
        WriteCell(field.text, cssClass, field.columnSpan, 1);
}

void PdfReport::SetMargins(double left, double top, double right)
{
    if (m_Document)
        m_Document->SetMargins(left, top, right);
}

void PdfReport::AddPage()
{
    if (m_Document)
        m_Document->AddPage();
}
