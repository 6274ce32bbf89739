// Zc_File: a sign drawing (or picture) file that makes the thumbnails of the sign list.
#pragma once

#include "support/FileEntry.h"

class CImage;

/// A drawing or picture file by its path.
class Zc_File : public UIS_File {
public:
    explicit Zc_File(const CString& path) : UIS_File(path) {}
    virtual ~Zc_File() = default;

    /// The preview stored in the drawing file, as a 24-bit image of its own size; false, and
    /// image unchanged, when the file has none (or is no drawing).
    bool preview(CImage& image) override;
    /// A size x size, 24-bit thumbnail on white: the file as a picture, or else its stored
    /// preview, scaled to fit with its proportions kept and centred. False, image unchanged,
    /// when the file gives neither.
    bool thumbnail(CImage& image, int size);
};
