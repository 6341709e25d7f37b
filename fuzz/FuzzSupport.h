// What the fuzz targets share: the toolkit set up once, with a log target
// that formats every message and drops it (no window, no output) and an
// assertion handler that ends the run, and a temporary folder of this
// process for readers that take a path.
//
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
//   {
//       FuzzSupport::Init();
//       const wxString path = FuzzSupport::WriteInput(data, size, "txt");
//       ...
//   }
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace FuzzSupport
{

// Sets up the toolkit on the first call; later calls do nothing.
void Init();

// Writes the bytes to "input.<extension>" in this process's temporary folder
// (replacing the previous input) and gives its path. Ends the run when the
// file cannot be written.
wxString WriteInput(const std::uint8_t* data, std::size_t size, const char* extension);

// A path in this process's temporary folder, for files a target writes.
wxString TempPath(const char* fileName);

// The bytes as one string (they may hold zero bytes).
inline std::string Bytes(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace FuzzSupport
