# Turns the pictures of resources/ into a C++ source holding their bytes, so
# the program loads them by name without any file beside it.
# Called as: cmake -DOUTPUT=... -DINPUTS="a.png;b.png" -P EmbedResources.cmake
set(body "")
set(table "")
set(index 0)
foreach(input IN LISTS INPUTS)
  get_filename_component(name "${input}" NAME_WE)
  file(READ "${input}" hex HEX)
  string(LENGTH "${hex}" hexlen)
  math(EXPR size "${hexlen} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
  string(APPEND body "static const unsigned char res${index}[] = {\n${bytes}\n};\n")
  string(APPEND table "    {\"${name}\", res${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp"
"// Generated from resources/ at build time; do not edit.\n"
"#include \"Common/EmbeddedResources.h\"\n#include <cstring>\n\n"
"${body}\n"
"static const EmbeddedResource table[] = {\n${table}    {nullptr, nullptr, 0}\n};\n\n"
"const EmbeddedResource* FindEmbeddedResource(const char* name)\n{\n"
"    for (const EmbeddedResource* r = table; r->name; ++r)\n"
"        if (std::strcmp(r->name, name) == 0)\n            return r;\n"
"    return nullptr;\n}\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
