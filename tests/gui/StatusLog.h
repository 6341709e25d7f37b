// The status field as the program's own log target fills it; any other
// record is a fault in these tests (it would wait for a dialog at the next
// idle time).
#pragma once

#include <gtest/gtest.h>

#include <wx/generic/logg.h>
#include <wx/log.h>

class StatusLog : public wxLogGui
{
protected:
    void DoLogRecord(wxLogLevel level, const wxString& message,
                     const wxLogRecordInfo& info) override
    {
        if (level == wxLOG_Status)
            wxLogGui::DoLogRecord(level, message, info);
        else
            ADD_FAILURE() << "logged: " << message;
    }
};
