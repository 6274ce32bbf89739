// The host's editor dialogs that a plug-in may open.
#pragma once

#include "zcbase.h"

/// The colour dialog, opened on colorIndex; with allowMetaColor the choices ByBlock (0)
/// and ByLayer (256) are offered besides 1..255; currentLayerColor is the colour shown for
/// ByLayer. On this host the dialog is answered from the session's input: a colour index
/// (or "ByLayer"/"ByBlock" where allowed) accepts it, an empty answer accepts the shown
/// colour, "ESC" or input that runs out cancels; any other answer is refused with a note
/// in the transcript and the dialog waits for the next. True when the user accepted, with
/// the choice in colorIndex; false (colorIndex unchanged) when cancelled.
ZCAD_PORT Zdesk::Boolean zcedSetColorDialog(int& colorIndex, Zdesk::Boolean allowMetaColor, int currentLayerColor);
