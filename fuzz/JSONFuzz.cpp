// The JSON file reader (qzJSON) on a file's bytes, then the member getters
// on every member of the top-level object, or of each object of a top-level
// array, as the element-set and place readers take their values.
#include "Common/zwxJSON.h"
#include "fuzz/FuzzSupport.h"

#include <wx/mstream.h>

namespace
{

void ReadMembers(const nlohmann::ordered_json& object)
{
    if (!object.is_object())
        return;
    for (const auto& member : object.items())
    {
        const wxString name = wxString::FromUTF8(member.key());
        wxString text;
        double number = 0;
        int integer = 0;
        qzJSON::ReadString(object, name, text);
        qzJSON::ReadDouble(object, name, number);
        qzJSON::ReadInt(object, name, integer);
    }
    qzJSON::GetString(object, "OBJECT_NAME");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Init();
    wxMemoryInputStream stream(data, size);
    nlohmann::ordered_json value;
    if (!qzJSON::LoadJSONFromFile(stream, value))
        return 0;
    if (value.is_array())
        for (const auto& element : value)
            ReadMembers(element);
    else
        ReadMembers(value);
    qzJSON::ValueText(value);
    return 0;
}
