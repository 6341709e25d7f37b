// Reading JSON files (OMM element sets, GeoJSON place files) into
// insertion-ordered JSON values, and fetching members as toolkit values.
#pragma once

#include <nlohmann/json.hpp>

#include <wx/string.h>

class wxInputStream;

class qzJSON
{
public:
    // Deepest nesting of arrays and objects any JSON text may have. Deeper
    // texts are refused: the values built from them would be taken apart,
    // written out and compared by recursion, which a few hundred kilobytes
    // of brackets turn into a stack overflow.
    static constexpr int MaxDepth = 512;
    // The library-style text of that refusal, for LogLibraryError.
    static const char* const NestingError;

    // Parses the whole stream as exactly one JSON text (decoded as
    // Platform::DetectTextEncoding says: UTF-8 with or without a mark,
    // UTF-16 or UTF-32 with one, else Windows-1252; no comments, nothing but
    // white space after it).
    // On success the value is replaced and true returned. On failure the
    // error is logged, false returned and the value left as it was; every
    // error of the JSON library is caught, not only syntax errors (a number
    // such as 1e999 is reported as out of range), and a text nested deeper
    // than MaxDepth is refused as "JSON: nesting deeper than 512 levels".
    static bool LoadJSONFromFile(wxInputStream& stream, nlohmann::ordered_json& value);
    // Logs an error of the JSON library (its what() text) as
    // LoadJSONFromFile does, for readers that run the parser themselves.
    static void LogLibraryError(const char* what);

    // The member of an object as text: a string member gives its text, any
    // other member its compact JSON form (42, true, null, [1,2]); a missing
    // member or a value that is not an object gives empty text. Names are
    // compared exactly, letter case included.
    static wxString GetString(const nlohmann::ordered_json& object, const wxString& name);
    // A member's value as GetString gives it.
    static wxString ValueText(const nlohmann::ordered_json& value);

    // text = GetString(object, name), always.
    static void ReadString(const nlohmann::ordered_json& object, const wxString& name,
                           wxString& text);

    // Sets number only when the member exists and is a JSON number (a number
    // written as a string is not taken); otherwise leaves it unchanged.
    static void ReadDouble(const nlohmann::ordered_json& object, const wxString& name,
                           double& number);

    // Sets number only when the member exists and is a JSON integer (3.0 is
    // not); the value is converted to int as a plain integer conversion does.
    static void ReadInt(const nlohmann::ordered_json& object, const wxString& name, int& number);
};
