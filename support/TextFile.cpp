// Whole-file writing of text files, replacing the old file only when the new one is complete.
#include "support/TextFile.h"

#include <io.h>
#include <stdio.h>

#include "support/FileEntry.h"

namespace {

/// Writes every line and its line end to the open stream; false when any write failed.
bool writeAll(FILE* file, const CStringArray& lines) {
    CStdioFile stream(file);
    const int count = static_cast<int>(lines.GetSize());
    try {
        for (int i = 0; i < count; ++i) {
            stream.WriteString(lines.GetAt(i));
            stream.WriteString(L"\n");
        }
        stream.Flush();
    } catch (CFileException* error) {
        error->Delete();
        return false;
    }
    return ferror(file) == 0;
}

}  // namespace

TextFile::TextFile(const CString& filePath) : path(filePath) {}

bool TextFile::exists() const { return FileEntry(path).exists(); }

int TextFile::writeLines(const CStringArray& lines) {
    // The temporary file is named after its target, so a writer that dies half-way leaves at
    // most this one file behind, and the next write of the same target reuses and replaces it.
    const CString temporary = path + L".tmp";
    FILE* file = nullptr;
    if (_wfopen_s(&file, temporary, L"wt,ccs=UNICODE") != 0 || !file)
        return -1;
    bool complete = writeAll(file, lines);
    // The data must be on the disk before the rename makes it the file: otherwise a power
    // cut soon after could leave an empty or partial file under the target's name.
    if (complete && (fflush(file) != 0 || _commit(_fileno(file)) != 0))
        complete = false;
    if (fclose(file) != 0)
        complete = false;
    if (!complete || !MoveFileExW(temporary, path, MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileW(temporary);
        return -1;
    }
    return 1;
}
