#include "Common/zwxJSON.h"

#include "Common/Log.h"
#include "Common/Platform.h"

#include <wx/intl.h>
#include <wx/stream.h>

#include <cstdint>
#include <exception>
#include <string>

namespace
{

// The library's message without its bracketed identifier
// ("[json.exception.parse_error.101] parse error at ..." keeps
// " parse error at ...").
wxString LibraryMessage(const char* what)
{
    std::string text = what ? what : "";
    const std::size_t bracket = text.find(']');
    if (bracket != std::string::npos && bracket > 0)
        text = text.substr(bracket + 1);
    // The message quotes the bytes last read, which need not be UTF-8.
    return Platform::DecodeText(text.data(), text.size());
}

// The member of that name, or null; nothing but an object has members.
const nlohmann::ordered_json* FindMember(const nlohmann::ordered_json& object, const wxString& name)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(name.utf8_string());
    if (it == object.end())
        return nullptr;
    return &*it;
}

} // namespace

bool qzJSON::LoadJSONFromFile(wxInputStream& stream, nlohmann::ordered_json& value)
{
    if (!stream.IsOk())
    {
        PZ_LOG_ERROR("Common/zwxJSON", "qzJSON::LoadJSONFromFile")
        (_("JSON file input stream error!"));
        return false;
    }
    // The whole text in memory first: the parser is far slower reading a
    // stream one character at a time. A read error ends the text as the
    // stream would have.
    std::string text;
    const wxFileOffset length = stream.GetLength();
    if (length > 0)
    {
        text.resize(static_cast<std::size_t>(length));
        stream.Read(&text[0], text.size());
        text.resize(stream.LastRead());
    }
    char buffer[65536];
    while (stream.IsOk() && !stream.Eof())
    {
        stream.Read(buffer, sizeof buffer);
        const std::size_t got = stream.LastRead();
        if (got == 0)
            break;
        text.append(buffer, got);
    }
    wxString message;
    try
    {
        nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text);
        value = std::move(parsed);
        return true;
    }
    catch (const nlohmann::ordered_json::exception& e)
    {
        // Parse errors, and also out-of-range numbers (1e999) and the like:
        // each would otherwise end the program.
        message = LibraryMessage(e.what());
    }
    catch (const std::exception& e)
    {
        message = LibraryMessage(e.what());
    }
    PZ_LOG_ERROR("Common/zwxJSON", "qzJSON::LoadJSONFromFile")(_("JSON: %s"), message);
    return false;
}

void qzJSON::LogLibraryError(const char* what)
{
    PZ_LOG_ERROR("Common/zwxJSON", "qzJSON::LoadJSONFromFile")(_("JSON: %s"), LibraryMessage(what));
}

wxString qzJSON::GetString(const nlohmann::ordered_json& object, const wxString& name)
{
    const nlohmann::ordered_json* member = FindMember(object, name);
    if (!member)
        return wxString();
    return ValueText(*member);
}

wxString qzJSON::ValueText(const nlohmann::ordered_json& value)
{
    if (value.is_string())
    {
        const std::string& text = value.get_ref<const std::string&>();
        return Platform::FromUtf8(text);
    }
    // Replacing invalid UTF-8 keeps dump() from throwing on values that were
    // built in code rather than parsed.
    const std::string text =
        value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return Platform::FromUtf8(text);
}

void qzJSON::ReadString(const nlohmann::ordered_json& object, const wxString& name, wxString& text)
{
    text = GetString(object, name);
}

void qzJSON::ReadDouble(const nlohmann::ordered_json& object, const wxString& name, double& number)
{
    const nlohmann::ordered_json* member = FindMember(object, name);
    if (member && member->is_number())
        number = member->get<double>();
}

void qzJSON::ReadInt(const nlohmann::ordered_json& object, const wxString& name, int& number)
{
    const nlohmann::ordered_json* member = FindMember(object, name);
    if (!member)
        return;
    if (member->is_number_unsigned())
        number = static_cast<int>(member->get<std::uint64_t>());
    else if (member->is_number_integer())
        number = static_cast<int>(member->get<std::int64_t>());
}
