// IconCache: the one image list of sign thumbnails that every sign list of the plug-in shares,
// with its keys (file paths, block names and the fixed keys of folders and missing pictures).
#pragma once

#include <afxwin.h>
#include <afxcmn.h>

#include <map>

class CImage;

/// The plug-in's thumbnails: an image list of size x size, 24-bit images on white that only
/// grows while the plug-in is loaded, and the index of each key's image. The fixed keys:
/// "." a folder, "?" a file without a thumbnail, "" the question mark, "_NoPreview" a block
/// without a preview.
class IconCache {
public:
    /// The plug-in's cache.
    static IconCache& instance();

    /// On the first call only: creates the image list and adds ".", "?" and "".
    void ensure(int size);
    /// Appends a copy of the icon and maps key to it (a key mapped before is remapped).
    /// False, nothing mapped, for no icon or when the list refuses it.
    bool addIcon(const CString& key, HICON icon);
    /// addIcon with an icon made from the image's bitmap.
    bool addBitmap(const CString& key, CImage& image);
    /// The image index of key; -1 when it has none.
    int indexOf(const CString& key) const;
    /// Whether key has an image.
    bool contains(const CString& key) const { return indexOf(key) >= 0; }

    CImageList images;

private:
    struct OrdinalLess {
        bool operator()(const CString& a, const CString& b) const { return a.Compare(b) < 0; }
    };
    std::map<CString, int, OrdinalLess> indices_;
};

/// An icon of the image's bitmap with a screen-compatible mask (the caller destroys it);
/// none for an empty image.
HICON iconOfImage(CImage& image);
