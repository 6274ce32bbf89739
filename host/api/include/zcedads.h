// The host's editor functions: prompted input, coordinate conversion, system variables,
// context help, application loading and the script interpreter's queue.
#pragma once

#include <cstddef>

#include "zadsdef.h"

// ---------------------------------------------------------------------------------------
// Prompted input. Every prompt prints its text on the command line and takes one answer
// from the session's input; the answer is echoed after the prompt as the history shows it.
// Common results: RTNORM, RTNONE (empty answer: Enter, unless zcedInitGet forbids it),
// RTCAN (answer "ESC", or input ran out), RTKWORD (a keyword of the last zcedInitGet list;
// read it with zcedGetInput). An answer that is neither valid input nor a keyword prints
// a message ("Invalid point." and the like) and asks again.

// zcedInitGet flags (the conditions for the next prompt only).
#define RSG_NONULL 0x0001  // Enter is not allowed
#define RSG_NOZERO 0x0002  // zero is not allowed
#define RSG_NONEG 0x0004   // negative values are not allowed
#define RSG_NOLIM 0x0008
#define RSG_GETZ 0x0010
#define RSG_DASH 0x0020
#define RSG_2D 0x0040     // distances ignore Z
#define RSG_OTHER 0x0080  // any answer is accepted and returned as a keyword
#define RSG_DDISTFIRST 0x0100
#define RSG_TRACKUCS 0x0200
#define RSG_NOORTHOZ 0x0400
#define RSG_NOOSNAP 0x0800
#define RSG_NODDIST 0x1000

/// Sets the input conditions and the keyword list (keywords separated by blanks; the
/// capital letters of a keyword are its abbreviation, e.g. "Size Color"; "Yes No _Y N"
/// gives local and global forms) for the next prompt only. Returns RTNORM.
ZCAD_PORT int zcedInitGet(int flags, const ZTCHAR* keywordList);
/// The keyword of the last RTKWORD result (or the whole answer after RSG_OTHER). The
/// buffer must hold the longest keyword of the list (at most 132 characters and the
/// terminator); the sized form truncates. RTNORM, or RTERROR when there is none.
ZCAD_PORT int zcedGetInput(ZTCHAR* str);
ZCAD_PORT int zcedGetInput(ZTCHAR* str, size_t bufLen);

/// A point "x,y" or "x,y,z" in the user coordinate system; base (nullable, UCS) is the
/// start of the rubber band. RTNORM, RTNONE, RTCAN, RTKWORD.
ZCAD_PORT int zcedGetPoint(const zds_point base, const ZTCHAR* prompt, zds_point result);
/// Like zcedGetPoint, the second corner of a rectangle from base.
ZCAD_PORT int zcedGetCorner(const zds_point base, const ZTCHAR* prompt, zds_point result);
/// A distance: a number, or a point whose distance from base (required then) is taken.
ZCAD_PORT int zcedGetDist(const zds_point base, const ZTCHAR* prompt, zds_real* result);
/// An angle typed in degrees, or a point giving the direction from base (without a base a
/// second point is asked for); returned in radians, 0 to 2 pi, clockwise when ANGDIR is 1.
ZCAD_PORT int zcedGetAngle(const zds_point base, const ZTCHAR* prompt, zds_real* result);
ZCAD_PORT int zcedGetReal(const ZTCHAR* prompt, zds_real* result);
/// A whole number between -32768 and 32767.
ZCAD_PORT int zcedGetInt(const ZTCHAR* prompt, int* result);
/// A keyword of the zcedInitGet list (copied to result, as its full keyword). Other answers
/// print "Invalid option keyword." and ask again.
ZCAD_PORT int zcedGetKword(const ZTCHAR* prompt, ZTCHAR* result);
ZCAD_PORT int zcedGetKword(const ZTCHAR* prompt, ZTCHAR* result, size_t bufLen);
/// A text. cronly 0: the text ends at the first blank; otherwise the whole line. The
/// 3-argument form writes at most 132 characters and the terminator. RTINPUTTRUNCATED when
/// the answer did not fit (the buffer then holds the part that fits).
ZCAD_PORT int zcedGetString(int cronly, const ZTCHAR* prompt, ZTCHAR* result);
ZCAD_PORT int zcedGetString(int cronly, const ZTCHAR* prompt, ZTCHAR* result, size_t bufLen);

/// Prints a text on the command line (no formatting). RTNORM.
ZCAD_PORT int zcedPrompt(const ZTCHAR* text);
/// The host's alert box: recorded as "[Alert] text" in the transcript. RTNORM.
ZCAD_PORT int zcedAlert(const ZTCHAR* text);

// ---------------------------------------------------------------------------------------
// Coordinate systems.

/// Converts a point (disp 0) or a displacement (disp 1: no translation) between coordinate
/// systems named by result buffers: RTSHORT 0 world, 1 user (the current UCS), 2 display
/// (the plan view of the world, so the world's axes), or RT3DPOINT holding an extrusion
/// direction (the object coordinate system of that normal). RTNORM, or RTERROR for a null
/// argument or an unknown system (entity names are not supported).
ZCAD_PORT int zcedTrans(const zds_point pt, const struct resbuf* from, const struct resbuf* to, int disp,
                        zds_point result);

// ---------------------------------------------------------------------------------------
// System variables (names case-insensitive).

/// Reads a variable into result: restype RTSHORT, RTREAL, RTSTR (string allocated by the
/// host: free it with zcutDelBuffer), RTPOINT or RT3DPOINT. RTNORM, or RTERROR for an
/// unknown name (result unchanged).
ZCAD_PORT int zcedGetVar(const ZTCHAR* name, struct resbuf* result);
/// Sets a variable. RTNORM; RTERROR for an unknown or read-only name, a value of the wrong
/// type, or a value outside the variable's range (nothing changes then). A short variable
/// accepts RTSHORT and RTLONG, a real one RTREAL, RTANG, RTSHORT and RTLONG.
ZCAD_PORT int zcedSetVar(const ZTCHAR* name, const struct resbuf* value);

// ---------------------------------------------------------------------------------------
// Context help, applications, files, the script interpreter.

/// Gives a function or command ("C:NAME") its help file and topic (recorded). RTNORM, or
/// RTERROR for a null or empty function name.
ZCAD_PORT int zcedSetFunHelp(const ZTCHAR* functionName, const ZTCHAR* helpFile, const ZTCHAR* topic, int command);

/// Loads an application module through the entry-point protocol. RTNORM, or RTERROR with
/// the host's message on the command line ("Unable to load NAME file." and the like).
ZCAD_PORT int zcedZrxLoad(const ZTCHAR* path);
/// Unloads a module by file name or path: kUnloadAppMsg, then the library is freed.
/// RTERROR (with a message) when it is not loaded, is locked, or its entry point refuses.
ZCAD_PORT int zcedZrxUnload(const ZTCHAR* name);
/// A new list (free it with zcutRelRb) of RTSTR elements naming the loaded modules as the
/// host lists them (file names such as "Tavrix.zrx"); null when none is loaded.
ZCAD_PORT struct resbuf* zcedZrxLoaded();

/// Finds a file: an absolute path as it stands, a relative one in the current folder, the
/// drawing's folder and the support folders. RTNORM with the found path (Windows form) in
/// result, or RTERROR (also when result is too small).
ZCAD_PORT int zcedFindFile(const ZTCHAR* name, ZTCHAR* result, size_t bufLen);
template <size_t N>
inline int zcedFindFile(const ZTCHAR* name, ZTCHAR (&result)[N]) {
    return zcedFindFile(name, result, N);
}

/// Queues an expression for the host's script interpreter, to be evaluated when the running
/// command ends (recorded; the session echoes it as a line of its own). RTNORM, or RTERROR
/// for a null or empty expression.
ZCAD_PORT int zds_queueexpr(const ZTCHAR* expression);

// ---------------------------------------------------------------------------------------
// Selection sets and dragging (EdSelection.cpp).
//
// A selection set is named by a zds_name; the host holds at most 128 sets at a time, and
// every set a call hands out stays until zcedSSFree. Members keep the order in which they
// were selected (within a window or ALL, the drawing's order) and occur once.

/// Selects objects into a new set. mode: null for the ordinary interactive selection
/// ("Select objects: " asked until an empty answer; answers ALL, LAST, W and C with two
/// corners, P for the previous set, or a point picking the object under it), "X" every
/// entity of the drawing, "L" the last entity, "W" / "C" the window or crossing of pt1 and
/// pt2 (zds_point, user coordinates), "P" the previous selection, "I" the implied
/// selection (always empty here), ":S" one selection step only. filter (nullable) keeps
/// the entities that match: groups 0 (entity type), 2 (block name) and 8 (layer) with
/// wildcards, grouped by -4 "<AND" "AND>" "<OR" "OR>" "<NOT" "NOT>"; a list ends at its
/// last item or at an RTNONE item. RTNORM with the set in ss; RTERROR when nothing was
/// selected, for an unknown mode, a filter the host cannot read, or no free set; RTCAN
/// when the user cancelled.
ZCAD_PORT int zcedSSGet(const ZTCHAR* mode, const void* pt1, const void* pt2, const struct resbuf* filter, zds_name ss);
/// Frees a set. RTNORM, or RTERROR for a name that is not a live set.
ZCAD_PORT int zcedSSFree(const zds_name ss);
/// The number of members. RTNORM, or RTERROR (length unchanged) for a dead set.
ZCAD_PORT int zcedSSLength(const zds_name ss, Zdesk::Int32* length);
/// The entity name of member i. RTNORM, or RTERROR for a dead set or i out of range.
ZCAD_PORT int zcedSSName(const zds_name ss, Zdesk::Int32 i, zds_name entity);
/// How member i was selected, as a new list the caller frees with zcutRelRb: a pick
/// (RTLB, RTSHORT 1, RTENAME, RTSHORT 0, RTLB, RTSHORT 0, RT3DPOINT the picked point in
/// world coordinates, RTLE, RTLE); a window or crossing (RTSHORT 2 or 3, the name, 0, -1
/// in a list, then the window's polygon: RTLB, RTSHORT -1, four corners as RTLB, RTSHORT 0,
/// RT3DPOINT, RTLE, RTLE); anything else (RTLB, RTSHORT 0, RTENAME, RTLE). RTNORM, or
/// RTERROR for a dead set, i out of range or a null rbpp.
ZCAD_PORT int zcedSSNameX(struct resbuf** rbpp, const zds_name ss, Zdesk::Int32 i, int flags = 0);
/// With entity and ss both null: a new empty set in result. With ss null: a new set holding
/// the entity. Otherwise adds the entity to ss (no change when it is a member already) and
/// result names ss. RTNORM; RTERROR for an entity name of no live object, a dead set or no
/// free set.
ZCAD_PORT int zcedSSAdd(const zds_name entity, const zds_name ss, zds_name result);
/// Removes the entity from the set. RTNORM, or RTERROR when it is not a member.
ZCAD_PORT int zcedSSDel(const zds_name entity, const zds_name ss);
/// Applies the matrix to every member of the set (opened for write and closed). RTNORM;
/// RTERROR for a dead set, a matrix that does not scale uniformly, or a member that cannot
/// be opened or transformed (the members before it stay transformed).
ZCAD_PORT int zcedXformSS(const zds_name ss, zds_matrix matrix);

/// Lets the user drag the members of ss: prints prompt and takes a point answer (user
/// coordinates; keywords and conditions of zcedInitGet as zcedGetPoint). For the point the
/// callback (if any) is called with it and an identity matrix to fill, as for each cursor
/// position; the host shows the transformed objects while dragging and changes nothing in
/// the drawing: applying the transformation is the caller's (zcedXformSS or its own).
/// cursor is the cursor form (0 crosshairs), not used on a text-only command line.
/// RTNORM with the point in result; RTNONE for Enter; RTCAN for Escape; RTKWORD; RTERROR
/// for a dead or empty set.
ZCAD_PORT int zcedDragGen(const zds_name ss, const ZTCHAR* prompt, int cursor,
                          int (*callback)(zds_point point, zds_matrix matrix), zds_point result);
