#include "Common/zwxJSON.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/TextEncodingsSupport.h"

#include <gtest/gtest.h>

#include <wx/log.h>
#include <wx/wfstream.h>

using namespace TestSupport;
using Json = nlohmann::ordered_json;

namespace
{

// Writes the bytes to a file and loads it the way the readers do: as a
// binary file input stream. The value starts as a marker so that a failed
// load can be seen to leave it alone.
struct Loaded
{
    bool ok = false;
    Json value = Json("untouched");
};

Loaded LoadBytes(const std::string& bytes)
{
    TempDir dir;
    const wxString path = dir.File("in.json");
    EXPECT_TRUE(WriteFile(path, bytes));
    wxFileInputStream stream(path);
    Loaded result;
    result.ok = qzJSON::LoadJSONFromFile(stream, result.value);
    return result;
}

} // namespace

TEST(Json, ReadsAWholeDocumentKeepingMemberOrderAndSkippingAByteOrderMark)
{
    LogCapture log;
    Loaded l = LoadBytes("\xEF\xBB\xBF[{\"OBJECT_NAME\":\"ISS (ZARYA)\",\"EPOCH\":\"2024-01-01\","
                         "\"A\":1}]\n  \n");
    ASSERT_TRUE(l.ok) << log.Dump();
    ASSERT_TRUE(l.value.is_array());
    ASSERT_EQ(l.value.size(), 1u);
    const Json& o = l.value[0];
    EXPECT_EQ(o.begin().key(), "OBJECT_NAME");
    EXPECT_EQ(qzJSON::GetString(o, "OBJECT_NAME"), "ISS (ZARYA)");
    EXPECT_EQ(log.Entries().size(), 0u);
}

// Before, UTF-16 and UTF-32 files were refused at line 1, column 1 and text
// that is not UTF-8 as a parse error.
TEST(Json, TextIsDecodedAsEveryTextFileIs)
{
    const std::string text = "[{\"OBJECT_NAME\":\"Caf\xC3\xA9 \xF0\x9F\x9B\xB0\"}]";
    for (const TextEncodings::Form& form : TextEncodings::MarkedForms())
    {
        SCOPED_TRACE(form.name);
        LogCapture log;
        Loaded l = LoadBytes(TextEncodings::Encode(text, form));
        ASSERT_TRUE(l.ok) << log.Dump();
        EXPECT_EQ(qzJSON::GetString(l.value[0], "OBJECT_NAME"),
                  wxString::FromUTF8("Caf\xC3\xA9 \xF0\x9F\x9B\xB0"));
    }
    LogCapture log;
    Loaded l = LoadBytes("[\"caf\xE9 \x80\"]"); // Windows-1252
    ASSERT_TRUE(l.ok) << log.Dump();
    EXPECT_EQ(qzJSON::ValueText(l.value[0]), wxString::FromUTF8("caf\xC3\xA9 \xE2\x82\xAC"));
}

TEST(Json, FaultyFilesAreReportedAndLeaveTheValueAlone)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* fragment; // of the logged text after "JSON: "
    } cases[] = {
        {"empty file", "", "parse error at line 1, column 1"},
        {"two top-level values", "{\"a\":1}\n{\"b\":2}", "parse error at line 2, column 1"},
        {"comment", "// note\n{}", "parse error"},
        {"trailing comma", "[1,2,]", "parse error"},
        {"lone surrogate", "[\"caf\\uD800\"]", "parse error"},
        // Before, this out-of-range error was not caught and ended the program.
        {"number out of range", "{\"MEAN_MOTION\": 1e999}", "number overflow"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Loaded l = LoadBytes(c.bytes);
        EXPECT_FALSE(l.ok);
        EXPECT_EQ(l.value, Json("untouched"));
        const auto errors = log.AtLevel(wxLOG_Error);
        ASSERT_EQ(errors.size(), 1u) << log.Dump();
        EXPECT_TRUE(errors[0].text.StartsWith("JSON:  ")) << errors[0].text;
        EXPECT_TRUE(errors[0].text.Contains(c.fragment)) << errors[0].text;
        EXPECT_FALSE(errors[0].text.Contains("[json.exception")) << errors[0].text;
        EXPECT_EQ(errors[0].file, "Common/zwxJSON");
        EXPECT_EQ(errors[0].function, "qzJSON::LoadJSONFromFile");
    }
}

TEST(Json, UnusableStreamIsReported)
{
    TempDir dir;
    LogCapture log;
    wxFileInputStream stream(dir.File("missing.json")); // the toolkit logs its own error too
    Json value = Json("untouched");
    EXPECT_FALSE(qzJSON::LoadJSONFromFile(stream, value));
    EXPECT_EQ(value, Json("untouched"));
    EXPECT_TRUE(log.Contains(wxLOG_Error, "JSON file input stream error!")) << log.Dump();
}

TEST(Json, GettersTakeOnlyMembersOfTheRightType)
{
    const Json o = Json::parse(R"({"n":42,"f":3.0,"half":1.5,"s":"3","b":true,"z":null,)"
                               R"("arr":[1, 2],"obj":{"k": "v"},"big":4294967297,)"
                               R"("neg":-7,"EPOCH":"2024","u":"\u00b0"})");
    EXPECT_EQ(qzJSON::GetString(o, "n"), "42");
    EXPECT_EQ(qzJSON::GetString(o, "b"), "true");
    EXPECT_EQ(qzJSON::GetString(o, "z"), "null");
    EXPECT_EQ(qzJSON::GetString(o, "arr"), "[1,2]");
    EXPECT_EQ(qzJSON::GetString(o, "obj"), "{\"k\":\"v\"}");
    EXPECT_EQ(qzJSON::GetString(o, "u"), wxString(wxUniChar(0xB0)));
    EXPECT_EQ(qzJSON::GetString(o, "missing"), "");
    EXPECT_EQ(qzJSON::GetString(o, "Epoch"), ""); // names compare with letter case
    EXPECT_EQ(qzJSON::GetString(Json::array({1}), "n"), "");

    wxString text = "old";
    qzJSON::ReadString(o, "missing", text);
    EXPECT_EQ(text, "");
    qzJSON::ReadString(o, "s", text);
    EXPECT_EQ(text, "3");

    double d = -1;
    qzJSON::ReadDouble(o, "n", d);
    EXPECT_EQ(d, 42.0);
    qzJSON::ReadDouble(o, "half", d);
    EXPECT_EQ(d, 1.5);
    d = -1;
    qzJSON::ReadDouble(o, "s", d); // a number written as a string is not taken
    qzJSON::ReadDouble(o, "missing", d);
    qzJSON::ReadDouble(Json(5), "n", d);
    EXPECT_EQ(d, -1.0);

    int i = -1;
    qzJSON::ReadInt(o, "f", i); // 3.0 is a floating-point member
    qzJSON::ReadInt(o, "half", i);
    qzJSON::ReadInt(o, "s", i);
    qzJSON::ReadInt(o, "b", i);
    EXPECT_EQ(i, -1);
    qzJSON::ReadInt(o, "n", i);
    EXPECT_EQ(i, 42);
    qzJSON::ReadInt(o, "neg", i);
    EXPECT_EQ(i, -7);
    qzJSON::ReadInt(o, "big", i); // 2^32 + 1 keeps its low 32 bits
    EXPECT_EQ(i, 1);
}

namespace
{

std::string Nested(std::size_t depth, const std::string& inner = "1")
{
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

} // namespace

// Before, a deeply nested text was built in full and its value then taken
// apart or written out by recursion: 200,000 levels overflowed the stack.
TEST(Json, NestingDeeperThanTheLimitIsRefused)
{
    struct Case
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"513 levels", Nested(513)},
        {"50,000 levels", Nested(50000)},
        {"200,000 levels", Nested(200000)},
        {"inside a member", "{\"OBJECT_NAME\":" + Nested(200000) + "}"},
        {"objects", ""},
        {"unclosed", std::string(200000, '[')},
    };
    for (int i = 0; i < 50000; ++i)
        cases[4].bytes += "{\"a\":";
    cases[4].bytes += "1" + std::string(50000, '}');
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Loaded l = LoadBytes(c.bytes);
        EXPECT_FALSE(l.ok);
        EXPECT_EQ(l.value, Json("untouched"));
        const auto errors = log.AtLevel(wxLOG_Error);
        ASSERT_EQ(errors.size(), 1u) << log.Dump();
        EXPECT_EQ(errors[0].text, "JSON: nesting deeper than 512 levels");
    }

    // the limit itself is still read, with its value whole
    LogCapture log;
    Loaded l = LoadBytes("{\"a\":" + Nested(qzJSON::MaxDepth - 1) + "}");
    ASSERT_TRUE(l.ok) << log.Dump();
    EXPECT_EQ(qzJSON::GetString(l.value, "a"), wxString(Nested(qzJSON::MaxDepth - 1)));
}
