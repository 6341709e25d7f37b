// A Turkish locale of the test program's own: glibc's tr_TR.UTF-8 compiled by
// localedef (from the `locales` package's sources) into a temporary folder
// and found through LOCPATH, so that the system need not have it installed.
// Under it the C library, and wxString's Lower(), Upper() and
// IsSameAs(..., false) with it, lower 'I' to a dotless 'ı' and raise 'i' to
// a dotted 'İ'. With LOCPATH set the C library looks in that folder alone,
// so it is set only while a Turkish locale is loaded: the locales of other
// tests (de_DE.UTF-8) still load afterwards.
#pragma once

#include "tests/support/RunTool.h"

#include <wx/string.h>

#include <clocale>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <string>
#include <system_error>

namespace TestSupport
{

inline const char kTurkishLocale[] = "tr_TR.UTF-8";

// The folder holding kTurkishLocale, made on the first call and removed when
// the program ends; empty when it could not be made, with why in error.
inline std::string TurkishLocaleFolder(std::string* error = nullptr)
{
    struct Folder
    {
        std::string path, why;
        Folder()
        {
            char name[] = "/tmp/pelorin-locale-XXXXXX";
            if (!mkdtemp(name))
            {
                why = "no temporary folder for the locale";
                return;
            }
            int status = -1;
            RunTool({"localedef", "-i", "tr_TR", "-f", "UTF-8",
                     std::string(name) + "/" + kTurkishLocale},
                    &status);
            std::error_code ignored;
            if (std::filesystem::exists(std::string(name) + "/" + kTurkishLocale + "/LC_CTYPE",
                                        ignored))
                path = name;
            else
                why = "localedef -i tr_TR -f UTF-8 made no locale (exit status " +
                      std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                      "): is the locales package installed (scripts/install-deps.sh)?";
        }
        ~Folder()
        {
            std::error_code ignored;
            if (!path.empty())
                std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    if (error)
        *error = folder.why;
    return folder.path;
}

// True when the C library and wxString fold case the Turkish way.
inline bool FoldsTurkish()
{
    return std::towlower(L'I') == 0x131 && std::towupper(L'i') == 0x130 &&
           wxString("TIF").Lower() == wxString::FromUTF8("t\xC4\xB1\x66") &&
           wxString("bi").Upper() == wxString::FromUTF8("B\xC4\xB0");
}

// The whole process locale Turkish for the life of the object, as a user's
// LANG=tr_TR.UTF-8 makes it; Ok() is false, and Why() says why, when the
// locale could not be made or loaded or does not fold as Turkish.
class ScopedTurkishLocale
{
public:
    ScopedTurkishLocale()
    {
        const char* old = std::setlocale(LC_ALL, nullptr);
        m_old = old ? old : "C";
        const std::string folder = TurkishLocaleFolder(&m_why);
        if (folder.empty())
            return;
        const char* locpath = std::getenv("LOCPATH");
        const std::string oldLocpath = locpath ? locpath : "";
        setenv("LOCPATH", folder.c_str(), 1);
        const bool loaded = std::setlocale(LC_ALL, kTurkishLocale) != nullptr;
        if (locpath)
            setenv("LOCPATH", oldLocpath.c_str(), 1);
        else
            unsetenv("LOCPATH");
        if (!loaded)
            m_why = std::string("setlocale(LC_ALL, \"") + kTurkishLocale + "\") failed";
        else if (!FoldsTurkish())
            m_why = "the locale does not lower I to dotless i";
        m_ok = loaded && m_why.empty();
    }
    ~ScopedTurkishLocale() { std::setlocale(LC_ALL, m_old.c_str()); }
    ScopedTurkishLocale(const ScopedTurkishLocale&) = delete;
    ScopedTurkishLocale& operator=(const ScopedTurkishLocale&) = delete;
    bool Ok() const { return m_ok; }
    const std::string& Why() const { return m_why; }

private:
    std::string m_old;
    std::string m_why;
    bool m_ok = false;
};

} // namespace TestSupport
