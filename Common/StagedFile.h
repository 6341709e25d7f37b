// A file written under a temporary name beside its target and moved into
// place by one rename only once complete, so that a failed write never
// leaves a half file under the target's name nor destroys an older one.
// The new file reaches the disk before the rename and the rename before the
// commit returns: after a crash or a power cut the target holds the old
// content or the new, whole. Every file the program saves goes this way.
// A target reached through symbolic links is the file the links end at: it
// is replaced and the links stay as they were.
#pragma once

#include <wx/string.h>

#include <cstddef>

class wxFFile;

class StagedFile
{
public:
    // Creates the temporary file beside the file the target's links end
    // at, with the mode that file has (or the one a newly created file would
    // get). Ok() tells whether that worked; it is false as well for links
    // that loop and for a FIFO, a device or a socket at the end of them,
    // which a save does not replace.
    explicit StagedFile(const wxString& target);
    // Removes the temporary file unless it was committed.
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    bool Ok() const { return !m_Temp.empty(); }
    const wxString& TempPath() const { return m_Temp; }

    // Writes size bytes to the temporary file (which must not be open
    // elsewhere); false when not all of them were written.
    bool Write(const void* data, std::size_t size);

    // Flushes the finished file to the disk, moves it into place in one
    // step and flushes its folder; true when it is there. (The toolkit's
    // rename would fall back to copying, which can fail half way through.)
    bool Commit();

    // Closes a file of the toolkit; false when the close failed (a late
    // write error shows only here).
    static bool CloseFile(wxFFile& file);

    // An existing file that may not be written keeps its contents, even
    // though the new one would arrive by renaming.
    static bool TargetWritable(const wxString& path);

    // The file a save of path writes: where path's chain of symbolic links
    // ends, each relative link taken against the folder of the link that
    // holds it; path itself when it is no link or is not there. False for
    // links that loop and for a FIFO, a device or a socket at their end.
    static bool LinkTarget(const wxString& path, wxString& target);

private:
    wxString m_Target; // where the links end
    wxString m_Temp;
};
