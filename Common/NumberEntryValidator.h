// The floating-point validator of a number entry that says why it refuses
// a key: the toolkit's validator drops a refused key without a sign, this
// one also hands the window a line naming the entry and what it takes
// ("El Upper Limit: a number from 0 to 90, up to 3 decimals after ".""),
// and tells it of the next key that changes the entry's text, so the line
// can stand until then. A key with Alt or Ctrl held is a command for the
// window (a menu, a shortcut), never refused.
#pragma once

#include <wx/string.h>
#include <wx/valnum.h>

#include <functional>

class NumberEntryValidator : public wxFloatingPointValidator<double>
{
public:
    struct Reports
    {
        std::function<void(const wxString& whatItTakes)> refused;
        std::function<void()> edited; // a key that changes the entry's text
    };

    // `decimals` after the separator, `lowest` to `highest` (the largest
    // double for no upper bound); `entryName` as the window shows it.
    NumberEntryValidator(unsigned decimals, double* target, double lowest, double highest,
                         const wxString& entryName, Reports reports);
    NumberEntryValidator(const NumberEntryValidator& other);
    NumberEntryValidator& operator=(const NumberEntryValidator&) = delete;

    wxObject* Clone() const override { return new NumberEntryValidator(*this); }

    // The entry's text is a number the target can take (what the transfer
    // needs): not empty, a number, inside the range.
    bool HoldsValue() const;

    // The line that names the entry and what it takes.
    virtual wxString WhatItTakes() const;

    // The validator of `window`, when it is one of these; else null.
    static const NumberEntryValidator* Of(const wxWindow* window);

protected:
    // A minus typed at the start of the entry: true when it was dealt with
    // here (the key is then neither typed nor refused).
    virtual bool TakeLeadingMinus() { return false; }

    const wxString& EntryName() const { return m_entryName; }
    unsigned Decimals() const { return m_decimals; }

    // The base class's own character check, which runs after OnEntryChar
    // on the same key, lets a command key pass.
    bool IsCharOk(const wxString& text, int position, wxChar ch) const override;

private:
    void OnEntryChar(wxKeyEvent& event);
    void Edited() const;

    unsigned m_decimals;
    wxString m_entryName;
    Reports m_reports;
    bool m_commandKey = false; // the key being handled has Alt or Ctrl held
};
