#include "Pelorin/PreferencesValues.h"

#include "Common/DecimalNumber.h"
#include "Common/Platform.h"
#include "Common/StagedFile.h"

#include <wx/fileconf.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PreferencesValues
{

namespace
{
// The toolkit's reading of names: a backslash takes the next character as it
// stands.
wxString Unescaped(const wxString& name)
{
    wxString out;
    for (size_t i = 0; i < name.length(); ++i)
    {
        if (name[i] == '\\' && ++i == name.length())
            break;
        out += name[i];
    }
    return out;
}

size_t FirstNonSpace(const wxString& line)
{
    size_t at = 0;
    while (at < line.length() && wxIsspace(line[at]))
        ++at;
    return at;
}

// An entry line whose name comes out empty ("=", " \= 1"): the toolkit's
// parser asserts on it.
bool NamelessEntry(const wxString& line)
{
    size_t at = FirstNonSpace(line);
    if (at == line.length() || line[at] == ';' || line[at] == '#' || line[at] == '[')
        return false;
    const size_t start = at;
    while (at < line.length() && line[at] != '=')
    {
        if (line[at] == '\\' && ++at == line.length())
            break;
        ++at;
    }
    if (at >= line.length())
        return false; // no '=': the parser reports it and goes on
    wxString name = line.substr(start, at - start);
    name.Trim();
    return Unescaped(name).empty();
}

// Whether the line opens a group for the toolkit's parser, and then the
// group's path as it resolves it ("a/../b" is "b", "a/./.." is "a/...";
// names compare without case), in lower case, empty for the root.
bool GroupHeader(const wxString& line, wxString& key)
{
    size_t at = FirstNonSpace(line);
    if (at == line.length() || line[at] != '[')
        return false;
    const size_t start = ++at;
    while (at < line.length() && line[at] != ']')
    {
        if (line[at] == '\\')
            ++at;
        if (at >= line.length())
            break;
        ++at;
    }
    if (at >= line.length())
        return false; // no closing bracket: the parser skips the line
    std::vector<wxString> parts;
    wxString part;
    const wxString name = Unescaped(line.substr(start, at - start)) + "/";
    for (wxUniChar c : name)
    {
        if (c != '/')
        {
            part += c;
            continue;
        }
        // As the toolkit splits paths: a "." is skipped but stays in front
        // of what follows ("./.." is a name "...").
        if (part == ".")
            continue;
        if (part == "..")
        {
            if (!parts.empty())
                parts.pop_back();
        }
        else if (!part.empty())
        {
            parts.push_back(part.Lower());
        }
        part.clear();
    }
    key.clear();
    for (const wxString& p : parts)
        key += "/" + p;
    return true;
}
} // namespace

wxString CleanText(const char* data, std::size_t length)
{
    const wxString text = Platform::DecodeText(data, length);
    auto plain = [](wxUint32 u) {
        return u != '\r' && u != '\n' && u != 0xFEFF && u != 0 && !(u >= 0xD800 && u < 0xE000) &&
               u <= 0x10FFFF;
    };

    // Lines as the toolkit splits them: at "\r\n", "\r" or "\n". A deque,
    // and lines taken by their index: the toolkit's strings are copied, not
    // moved, and a line may be megabytes long.
    std::deque<wxString> lines(1);
    for (size_t i = 0; i < text.length(); ++i)
    {
        const wxUint32 u = text[i].GetValue();
        if (plain(u))
        {
            size_t end = i + 1;
            while (end < text.length() && plain(text[end].GetValue()))
                ++end;
            lines.back().append(text, i, end - i);
            i = end - 1;
            continue;
        }
        // A byte-order mark that starts a line is no text: kept, a line
        // written back first in the file would lose it to the next read's
        // decoding and be read as another line (a group header, say).
        if (u == 0xFEFF && lines.back().empty())
            continue;
        if (u == '\r' || u == '\n')
        {
            if (u == '\r' && i + 1 < text.length() && text[i + 1] == '\n')
                ++i;
            lines.emplace_back();
            continue;
        }
        if (u == 0xFEFF)
            lines.back() += text[i];
        else
            lines.back() += wxUniChar(0xFFFD);
    }
    const bool endsWithLineEnd = lines.back().empty();
    if (endsWithLineEnd)
        lines.pop_back();

    // A group opened a second time also makes the parser assert: its lines
    // join those of its first header, in their order.
    std::vector<std::vector<size_t>> sections(1); // [0]: the lines before any group
    std::map<wxString, size_t> byKey{{wxString(), 0}};
    size_t current = 0;
    for (size_t n = 0; n < lines.size(); ++n)
    {
        const wxString& line = lines[n];
        if (NamelessEntry(line))
            continue;
        wxString key;
        if (GroupHeader(line, key))
        {
            const auto found = byKey.find(key);
            if (found == byKey.end())
            {
                byKey[key] = sections.size();
                current = sections.size();
                sections.emplace_back();
            }
            else
            {
                current = found->second;
                if (!key.empty())
                    continue; // the root alone may be opened again
            }
        }
        sections[current].push_back(n);
    }

    wxString out;
    out.reserve(text.length());
    bool first = true;
    for (const std::vector<size_t>& section : sections)
        for (const size_t n : section)
        {
            if (!first)
                out += '\n';
            out += lines[n];
            first = false;
        }
    if (endsWithLineEnd && !first)
        out += '\n';
    return out;
}

namespace
{
std::atomic<std::size_t> parses{0};

// What stands at path in place of a file, for the warning; empty for a
// regular file.
wxString NotAFile(mode_t mode)
{
    if (S_ISREG(mode))
        return wxString();
    if (S_ISDIR(mode))
        return _("a folder stands in the file's place");
    if (S_ISFIFO(mode))
        return _("a named pipe (FIFO) stands in the file's place");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return _("a device stands in the file's place");
    if (S_ISSOCK(mode))
        return _("a socket stands in the file's place");
    return _("the file is not a regular file");
}

// The file's bytes; false with the reason when it is there but cannot be
// read (a failing disk, a dropped network folder) or is no file at all. A
// FIFO or a device is never opened: a read would wait for a writer or never
// end.
bool ReadBytes(const wxString& path, std::string& bytes, wxString& reason)
{
    bytes.clear();
    if (path.empty())
        return true;
    struct stat info;
    if (::stat(path.fn_str(), &info) != 0)
    {
        if (errno == ENOENT || errno == ENOTDIR)
            return true; // no file yet
        reason = wxString::FromUTF8(std::strerror(errno));
        return false;
    }
    reason = NotAFile(info.st_mode);
    if (!reason.empty())
        return false;
    // Opened without waiting and judged again once open: a FIFO that took
    // the file's place meanwhile must not hold up the start.
    const int fd = ::open(path.fn_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    int error = fd < 0 ? errno : 0;
    if (error == 0 && ::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode))
    {
        ::close(fd);
        reason = NotAFile(info.st_mode);
        return false;
    }
    char buffer[65536];
    while (error == 0)
    {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        else if (got == 0)
            break;
        else
            bytes.append(buffer, static_cast<std::size_t>(got));
    }
    if (fd >= 0)
        ::close(fd);
    if (error == 0)
        return true;
    bytes.clear();
    reason = wxString::FromUTF8(std::strerror(error));
    return false;
}

// A file whose text holds U+0000 is no file the program wrote: what a power
// cut leaves (blocks of NUL bytes). The NUL bytes of a text marked as UTF-16
// or UTF-32 are its encoding, not damage: the decoded text tells.
bool HoldsNul(const std::string& bytes)
{
    if (bytes.find('\0') == std::string::npos)
        return false;
    const wxString text = Platform::DecodeText(bytes.data(), bytes.size());
    return text.find(wxUniChar(0)) != wxString::npos;
}
} // namespace

std::unique_ptr<wxFileConfig> Open(const wxString& path, const wxString& appName,
                                   const wxString& vendorName, wxString* readError)
{
    std::string bytes;
    wxString reason;
    if (ReadBytes(path, bytes, reason) && HoldsNul(bytes))
    {
        // Read as text it would come back at the next save as lines of
        // U+FFFD, and the defaults: the file is left for the user instead.
        reason = _("the file holds NUL bytes");
        std::string().swap(bytes);
    }
    if (!reason.empty() && readError)
        *readError = reason;
    ++parses;
    wxString text = CleanText(bytes.data(), bytes.size());
    std::string().swap(bytes);
    // Lines the parser still dislikes are logged by it: quiet, the readers
    // keep their defaults.
    wxLogNull quiet;
    std::unique_ptr<wxFileConfig> config;
    {
        wxStringInputStream stream(text);
        wxString().swap(text);
        config = std::make_unique<wxFileConfig>(stream, wxConvUTF8);
    }
    config->SetAppName(appName);
    config->SetVendorName(vendorName);
    // Paths and font names are kept as written: a "$" in them is no variable.
    config->SetExpandEnvVars(false);
    return config;
}

std::size_t ParseCount()
{
    return parses;
}

bool Save(wxFileConfig& config, const wxString& path)
{
    wxLogNull quiet;
    wxMemoryOutputStream stream;
    if (!config.Save(stream, wxConvUTF8))
        return false;
    const wxStreamBuffer* buffer = stream.GetOutputStreamBuffer();
    const std::size_t size = static_cast<std::size_t>(stream.GetLength());
    StagedFile file(path);
    return file.Ok() && file.Write(buffer->GetBufferStart(), size) && file.Commit();
}

wxString SiteName(const wxString& taken)
{
    return taken.length() <= MaxSiteNameLength ? taken : taken.Left(MaxSiteNameLength);
}

bool ParseNumber(const wxString& text, double& value)
{
    if (DecimalNumber::Parse(text, value))
        return true;
    // "1,5": one comma with a digit on each side and no point.
    const int comma = text.Find(',');
    if (comma == wxNOT_FOUND || text.find(',', comma + 1) != wxString::npos ||
        text.find('.') != wxString::npos)
        return false;
    const size_t at = static_cast<size_t>(comma);
    if (at == 0 || at + 1 >= text.length() || !wxIsdigit(text[at - 1]) ||
        !wxIsdigit(text[at + 1]))
        return false;
    wxString pointed = text;
    pointed[at] = '.';
    return DecimalNumber::Parse(pointed, value);
}

double ReadNumber(const wxFileConfig& config, const wxString& key, double fallback, double lo,
                  double hi)
{
    wxString text;
    double value = 0;
    if (!config.Read(key, &text) || !ParseNumber(text, value))
        return fallback;
    if (!(value >= lo && value <= hi))
        return fallback;
    return value;
}

long ReadWhole(const wxFileConfig& config, const wxString& key, long fallback, long lo, long hi)
{
    const double value = ReadNumber(config, key, std::nan(""), lo, hi);
    if (!(value == std::floor(value)))
        return fallback;
    return static_cast<long>(value);
}

bool ReadFlag(const wxFileConfig& config, const wxString& key, bool fallback)
{
    return ReadWhole(config, key, fallback ? 1 : 0, 0, 1) == 1;
}

wxColour ReadColour(const wxFileConfig& config, const wxString& key, const wxColour& fallback)
{
    const long packed = ReadWhole(config, key, -1, 0, 0xFFFFFF);
    if (packed < 0)
        return fallback;
    return wxColour(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF, 255);
}

wxString ReadFontInfo(const wxFileConfig& config, const wxString& key)
{
    wxString description;
    if (!config.Read(key, &description))
        return wxString();
    return description;
}

void ReadSite(const wxFileConfig& config, Site& site)
{
    site.lastPath = config.Read("INIT/LAST_PATH", site.lastPath);
    site.satPath = config.Read("INIT/SAT_PATH", site.satPath);
    site.pointPath = config.Read("INIT/POINT_PATH", site.pointPath);
    // The longitude entry takes up to 360 degrees either way; any finite
    // altitude can be entered.
    const double huge = std::numeric_limits<double>::max();
    site.latitude = ReadNumber(config, "DEFAULT/LAT", site.latitude, -90, 90);
    site.longitude = ReadNumber(config, "DEFAULT/LON", site.longitude, -360, 360);
    site.altitudeM = ReadNumber(config, "DEFAULT/ALTM", site.altitudeM, -huge, huge);
    site.name = SiteName(config.Read("DEFAULT/NAME", site.name));
}

bool ReadChartLook(const wxFileConfig& config, ChartLook& look)
{
    wxString axes;
    if (!config.Read("Font/Axes", &axes) || axes.empty())
        return false;

    look.fontInfo[3] = ReadFontInfo(config, "Font/Axes");
    look.fontInfo[5] = ReadFontInfo(config, "Font/Labels");
    look.fontInfo[1] = ReadFontInfo(config, "Font/Sats");
    look.fontInfo[0] = ReadFontInfo(config, "Font/Hor");
    look.fontInfo[7] = ReadFontInfo(config, "Font/Title");
    look.fontInfo[6] = ReadFontInfo(config, "Font/Info");

    const struct
    {
        const char* key;
        int index;
    } factors[] = {{"Font/FHAxes", 3}, {"Font/FHLabels", 5}, {"Font/FHSats", 1},
                   {"Font/FHHor", 0},  {"Font/FHTitle", 7},  {"Font/FHInfo", 6}};
    for (const auto& factor : factors)
        look.fontFactors[factor.index] = ReadNumber(
            config, factor.key, look.fontFactors[factor.index], MinFontFactor, MaxFontFactor);

    const struct
    {
        const char* key;
        int index;
    } colours[] = {{"Colours/Hor", 0},      {"Colours/HorLab", 1}, {"Colours/Sat", 2},
                   {"Colours/Fore", 3},     {"Colours/Back", 4},   {"Colours/Track", 7},
                   {"Colours/BackPolar", 5}};
    for (const auto& colour : colours)
        look.colours[colour.index] = ReadColour(config, colour.key, look.colours[colour.index]);
    look.backTop = ReadColour(config, "Background/Back-Top", look.backTop);
    look.backBottom = ReadColour(config, "Background/Back-Bottom", look.backBottom);

    look.backgroundType = ReadWhole(config, "Background/Back-Type", look.backgroundType, 0, 3);
    look.backgroundLocation =
        ReadWhole(config, "Background/Back-Location", look.backgroundLocation, 0, 1);
    look.backFilename = config.Read("Background/Back-Filename", look.backFilename);
    if (look.backgroundType != 2)
        look.backFilename.clear();
    look.trackLineWidth = ReadWhole(config, "LineWidth/TLE", look.trackLineWidth, 1, 10);
    return true;
}

} // namespace PreferencesValues
