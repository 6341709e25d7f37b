/*
 * Builds each tag as a string and passes it to Put, which writes it to the file as UTF-8, so calls
 * must come in page order. WriteHeader reads m_Title and m_Generator, which must be set before it.
 * The table depth limits the count of open rows, the open rows limit the open cells, and
 * m_ParagraphOpen tells whether a "</p>" is still due. WriteRow joins the parts: SplitRow cuts the
 * text, and WriteCell starts a cell and a paragraph for each field.
 */
#include "Common/HtmlReport.h"

#include "Common/zwxFileCommon.h"

#include <wx/strconv.h>

namespace
{

// Tables float to the left, which is why EndTable writes a line break that clears the float. A
// class rule such as P.ver outranks the plain P rule and names only what differs: 8pt text, with
// P's margins kept.
const char* const StyleRules[] = {
    "table { border: solid blue; border-width:1px; padding:0; border-spacing:0; "
    "margin-left:auto; margin-right:auto; text-align:center; float:left;}",
    "table.nofrill { border: none;}",
    "TD { border: solid black; border-width:1px; padding:2px;}",
    "TD.nofrill { border: none;}",
    "H1 { color: black; background: none; font-weight: bold; font-family: \"Arial\", "
    "sans-serif; font-size: 18pt; text-align:left; margin-top:0px; margin-bottom:6pt;}",
    "H2 { color: black; background: none; font-weight: bold; font-family: \"Arial\", "
    "sans-serif; font-size: 16pt; text-align:left; margin-top:6pt; margin-bottom:6pt; }",
    "H3 { color: black; background: none; font-weight: bold; font-family: \"Arial\", "
    "sans-serif; font-size: 10pt; text-align:left; margin-top:10pt; margin-bottom:1pt;}",
    "P { margin-top:2pt; margin-bottom:2pt; margin-left:6pt; margin-right:6pt; "
    "font-family: \"Arial\", sans-serif; font-size: 10pt; text-align:left; }",
    "TD P {text-align:left; }",
    "TD P.red {text-align:center; background-color:#e00000;}",
    "P.mid,TD P.mid {text-align:center; }",
    "P.top,TD P.top {text-align:center; font-size: 12pt; font-weight:bold;}",
    "P.ver {font-size: 8pt;}",
    "P.note {font-size: 8pt; width:700px; text-align:justify; }",
    "P.nomarg {margin-left:0px;}",
};

const int HeadingLevel = 3;

// The generator goes into an attribute value: its double quotes would end it.
wxString AttributeText(wxString text)
{
    // Only the quotes are replaced: m_Generator is already escaped, and a second full escaping
    // would turn "&amp;" into "&amp;amp;".
    text.Replace("\"", "&quot;");
    return text;
}

} // namespace

HtmlReport::HtmlReport(const wxString& path)
    : m_FileName(qzFileCommon::HTMLEscape(qzFileCommon::GetFullName(path)))
{
    // The caller reports a file that did not open; the toolkit's own box would double it.
    wxLogNull quiet;
    m_File.Open(path, "w");
}

HtmlReport::~HtmlReport()
{
    if (m_File.IsOpened())
        m_File.Close();
}

// With no open file this does nothing, so after a failed opening the other methods can still be
// called and just keep their counters.
void HtmlReport::Put(const wxString& text)
{
    if (m_File.IsOpened())
        m_File.Write(text, wxConvUTF8);
}

void HtmlReport::WriteHeader(const wxString& background)
{
    Put("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
        "\"http://www.w3.org/TR/html4/loose.dtd\">\n");
    Put("<html lang=\"en\">\n");
    Put("\t<head>\n");
    Put("\t\t<meta charset=\"utf-8\"/>\n");
    Put("\t\t<title>" + m_FileName + " - " + m_Title + "</title>\n");
    Put("\t\t<meta name=\"GENERATOR\" content=\"" + AttributeText(m_Generator) + "\">\n");
    Put("\t\t<meta name=\"ROBOTS\" content=\"NOINDEX,NOFOLLOW\">\n");
    Put("\t\t<style type=\"text/css\">\n");
    Put("\t\t<!--\n");
    Put("\t\t\tbody { background:" + background + "; color:black; margin-left:80px;}\n");
    for (const char* rule : StyleRules)
        Put(wxString("\t\t\t") + rule + "\n");
    Put("\t\t-->\n");
    Put("\t\t</style>\n");
    Put("\t</head>\n");
    Put("<body>\n\n");
    if (!m_Title.empty())
        Put("<h1>" + m_Title + "</h1>\n");
    if (!m_Generator.empty())
        Put("<p class=\"ver\">" + m_Generator + "<br></p>\n\n");
}

// A paragraph cannot hold another, so an open one is closed first. Class and style go into the
// attributes as they are and must hold no double quote.
void HtmlReport::StartParagraph(const wxString& cssClass, const wxString& style)
{
    EndParagraph();
    wxString tag = "<p";
    if (!cssClass.empty())
        tag += " class=\"" + cssClass + "\"";
    if (!style.empty())
        tag += " style=\"" + style + "\"";
    Put(tag + ">");
    m_ParagraphOpen = true;
}

void HtmlReport::WriteText(const wxString& text)
{
    Put(qzFileCommon::HTMLEscape(text));
}

void HtmlReport::EndParagraph()
{
    if (m_ParagraphOpen)
        Put("</p>\n");
    m_ParagraphOpen = false;
}

void HtmlReport::StartTable(const wxString& cssClass)
{
    EndParagraph();
    wxString tag = "\n<table ";
    if (!cssClass.empty())
        tag += wxString::Format("class=\"%s\" ", cssClass);
    Put(tag + "> ");
    ++m_TableDepth;
}

void HtmlReport::EndTable()
{
    if (m_TableDepth > 0)
        Put("\n</table>&nbsp;\n");
    Put("<br style=\"clear:left\">\n");
    if (m_TableDepth > 0)
        --m_TableDepth;
    if (m_OpenCells > 0)
        --m_OpenCells;
    if (m_OpenRows > 0)
        --m_OpenRows;
    m_ParagraphOpen = false;
}

void HtmlReport::StartRow(const wxString& cssClass)
{
    wxString tag = "\n<tr";
    if (!cssClass.empty())
        tag += " class=\"" + cssClass + "\" ";
    Put(tag + ">\n");
    // The table depth caps the rows, so a row started without EndRow replaces the last one: at
    // depth 1 the row count stays 1 and the cell count falls from 1 to 0. In a table nested in a
    // cell the rows go from 1 to 2, and the outer cell stays counted.
    if (m_OpenRows < m_TableDepth)
        ++m_OpenRows;
    // The previous row's cell ends with the new row.
    if (m_OpenCells > 0 && m_OpenCells >= m_OpenRows)
        --m_OpenCells;
    // The new row ends a paragraph that WriteCell left open; were the flag still set, the next
    // StartParagraph would write a stray "</p>".
    m_ParagraphOpen = false;
}

void HtmlReport::EndRow()
{
    if (m_OpenRows > 0)
    {
        Put("\n</tr>\n");
        --m_OpenRows;
    }
    // The ended row takes its cell with it, but not the cell around a nested table: with 2 rows
    // and 2 cells open, both counts fall to 1.
    if (m_OpenCells > m_OpenRows)
        m_OpenCells = m_OpenRows;
    m_ParagraphOpen = false;
}

void HtmlReport::StartCell(int columnSpan, int rowSpan, const wxString& cssClass)
{
    if (!(columnSpan > 0 && rowSpan > 0))
        return;
    wxString tag = "\n\t<td";
    if (!cssClass.empty())
        tag += wxString::Format(" class=\"%s\"", cssClass);
    if (columnSpan > 1)
        tag += wxString::Format(" colspan=\"%i\"", columnSpan);
    if (rowSpan > 1)
        tag += wxString::Format(" rowspan=\"%i\"", rowSpan);
    Put(tag + ">");
    if (m_OpenCells < m_OpenRows)
        ++m_OpenCells;
    m_ParagraphOpen = false;
}

void HtmlReport::WriteCell(const wxString& text, const wxString& cssClass, int columnSpan,
                           int rowSpan)
{
    StartCell(columnSpan, rowSpan, wxString());
    StartParagraph(cssClass, wxString());
    WriteText(text);
}

// "a\t\tb\tc" gives a over two columns, then b and c. With three tabs after a, the third ends an
// empty field, which becomes an empty cell. An empty text gives no fields, and WriteRow then
// starts a row without cells.
std::vector<ReportField> HtmlReport::SplitRow(const wxString& text)
{
    std::vector<ReportField> fields;
    size_t pos = 0;
    while (pos < text.length())
    {
        size_t tab = text.find('\t', pos);
        if (tab == wxString::npos)
        {
            fields.push_back({text.substr(pos), 1});
            break;
        }
        ReportField field{text.substr(pos, tab - pos), 1};
        pos = tab + 1;
        if (pos < text.length() && text[pos] == '\t')
        {
            field.columnSpan = 2;
            ++pos;
        }
        fields.push_back(field);
    }
    return fields;
}

void HtmlReport::WriteRow(const wxString& text, const wxString& cssClass)
{
    StartRow(wxString());
    for (const ReportField& field : SplitRow(text))
        WriteCell(field.text, cssClass, field.columnSpan, 1);
}

void HtmlReport::WriteHeading(const wxString& text, const wxString& style)
{
    wxString tag = wxString::Format("<h%i", HeadingLevel);
    if (!style.empty())
        tag += wxString::Format(" style=\"%s\"", style);
    Put(tag + ">" + qzFileCommon::HTMLEscape(text) + wxString::Format("</h%i>\n", HeadingLevel));
    m_ParagraphOpen = false;
}
