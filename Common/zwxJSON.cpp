#include "Common/zwxJSON.h"

#include "Common/Log.h"
#include "Common/Platform.h"
#include "Common/QuotedText.h"
#include "Common/TextFileLines.h"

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
    // The message quotes the bytes last read, which need not be UTF-8 and
    // may be a whole unterminated string of the file: they are cut as every
    // reader's message cuts what it quotes.
    const std::string lastRead = "last read: '";
    const std::size_t from = text.find(lastRead);
    if (from == std::string::npos)
        return Platform::DecodeText(text.data(), text.size());
    const std::size_t start = from + lastRead.size();
    std::size_t end = text.rfind("'; expected ");
    if (end == std::string::npos || end < start)
        end = text.size() > start && text.back() == '\'' ? text.size() - 1 : text.size();
    return Platform::DecodeText(text.data(), start) +
           Quoted(Platform::DecodeText(text.data() + start, end - start)) +
           Platform::DecodeText(text.data() + end, text.size() - end);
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

// The library's document builder with a limit on nesting: the parser
// itself keeps its open containers on the heap, but anything done with the
// finished value afterwards may recurse once per level.
class DepthLimitedBuilder
{
public:
    using json = nlohmann::ordered_json;
    explicit DepthLimitedBuilder(json& result) : m_builder(result, true) {}
    bool tooDeep = false;

    bool null() { return m_builder.null(); }
    bool boolean(bool v) { return m_builder.boolean(v); }
    bool number_integer(json::number_integer_t v) { return m_builder.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return m_builder.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s)
    {
        return m_builder.number_float(v, s);
    }
    bool string(json::string_t& v) { return m_builder.string(v); }
    bool binary(json::binary_t& v) { return m_builder.binary(v); }
    bool key(json::string_t& v) { return m_builder.key(v); }
    bool start_object(std::size_t n) { return Open() && m_builder.start_object(n); }
    bool start_array(std::size_t n) { return Open() && m_builder.start_array(n); }
    bool end_object()
    {
        --m_depth;
        return m_builder.end_object();
    }
    bool end_array()
    {
        --m_depth;
        return m_builder.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e)
    {
        return m_builder.parse_error(position, token, e); // throws
    }

private:
    bool Open()
    {
        if (m_depth >= qzJSON::MaxDepth)
        {
            tooDeep = true;
            return false;
        }
        ++m_depth;
        return true;
    }
    nlohmann::detail::json_sax_dom_parser<json> m_builder;
    int m_depth = 0;
};

} // namespace

const char* const qzJSON::NestingError = "nesting deeper than 512 levels";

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
    TextFileLines::ReadAll(stream, text);
    // The parser takes UTF-8 only; other encodings as every text file.
    Platform::TextToUtf8(text);
    wxString message;
    try
    {
        nlohmann::ordered_json parsed;
        DepthLimitedBuilder builder(parsed);
        const bool complete = nlohmann::ordered_json::sax_parse(text, &builder);
        if (complete)
        {
            value = std::move(parsed);
            return true;
        }
        // Only the depth limit stops the builder without an exception.
        message = LibraryMessage(NestingError);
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
