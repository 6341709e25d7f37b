// Report writer for HTML 4.01 Transitional pages: a fixed head with an inline
// style sheet, then paragraphs, headings and tables added one by one. The
// page is streamed straight into the file; the end tags that HTML 4.01 lets
// us leave out ("</td>") are never written.
#pragma once

#include <wx/ffile.h>
#include <wx/string.h>

#include <vector>

// One field of a tab-separated row: the text and how many columns it spans.
struct ReportField
{
    wxString text;
    int columnSpan = 1;
};

class HtmlReport
{
public:
    // Opens the file for writing; the caller tests m_File.IsOpened().
    explicit HtmlReport(const wxString& path);
    virtual ~HtmlReport();
    HtmlReport(const HtmlReport&) = delete;
    HtmlReport& operator=(const HtmlReport&) = delete;

    // Document head with the style sheet, the start of the body, the title
    // heading and the version line. background: a CSS colour ("#e0ffff").
    void WriteHeader(const wxString& background);

    void StartParagraph(const wxString& cssClass, const wxString& style);
    void WriteText(const wxString& text); // escaped
    void EndParagraph();

    void StartTable(const wxString& cssClass);
    void EndTable();
    void StartRow(const wxString& cssClass);
    void EndRow();
    // Nothing is written unless both spans are above 0.
    void StartCell(int columnSpan, int rowSpan, const wxString& cssClass);
    // A cell holding one paragraph of the class; the paragraph stays open.
    void WriteCell(const wxString& text, const wxString& cssClass, int columnSpan,
                   int rowSpan);
    // Tab-separated fields, one cell each; a field followed by two tabs
    // spans two columns. The row stays open.
    void WriteRow(const wxString& text, const wxString& cssClass);
    // A level-3 heading of the escaped text.
    void WriteHeading(const wxString& text, const wxString& style);

    // The splitting WriteRow uses (shared with the PDF writer): a field
    // followed by two tabs spans two columns; text after the last tab is a
    // field only when it is not empty.
    static std::vector<ReportField> SplitRow(const wxString& text);

    wxFFile m_File;
    bool m_ParagraphOpen = false;
    int m_OpenRows = 0;
    int m_OpenCells = 0;
    int m_TableDepth = 0;
    wxString m_Title = "HTML REPORT FORMAT"; // written as it is (the caller escapes it)
    wxString m_Generator;                    // escaped version text of the program
    wxString m_FileName;                     // escaped name part of the path

private:
    void Put(const wxString& text);
};
