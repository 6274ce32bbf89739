// SignInserter: places a library sign at every point the user picks, importing its block
// once per series.
#pragma once

#include <afxstr.h>
#include <zcdbid.h>

/// The scales the library dialog remembers while the plug-in is loaded (1.0 until the
/// dialog saves its boxes).
double& rememberedGlobalScale();
double& rememberedLocalScale();

/// One Insert action of the library dialog.
class SignInserter {
public:
    /// Asks for insertion points until the user stops and places the sign of path (a
    /// drawing file, or a block name of the working drawing) at each one, as a block
    /// reference named name (the file's title when name is empty) at the remembered local
    /// times global scale, rotation 0, with its attributes. 0 when at least one sign was
    /// placed and the last placement succeeded; 379 when the block could not be had;
    /// otherwise a non-zero status.
    int insertRepeatedly(const CString& path, const CString& name);
    /// The block definition to place: cached for the series; an existing block named
    /// blockName as it is; otherwise the imported one, renamed to blockName when that is
    /// set and given the extended data "BHP" with the local scale. The null id when the
    /// import fails (its status printed) or names no block.
    ZcDbObjectId blockId();

    CString blockName;
    CString path;
    ZcDbObjectId cachedId;

private:
    /// Registers "BHP" and writes it with the remembered local scale on the definition.
    void writeExtendedData(const ZcDbObjectId& definition);
};
