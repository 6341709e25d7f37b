// The pictures of resources/, compiled into the program.
#pragma once

#include <cstddef>

struct EmbeddedResource
{
    const char* name;          // file name without extension, e.g. "sky1"
    const unsigned char* data; // PNG bytes
    std::size_t size;
};

// The picture of that name, or null when there is none.
const EmbeddedResource* FindEmbeddedResource(const char* name);
