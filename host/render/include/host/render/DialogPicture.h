// DialogPicture.h - pictures of the headless window framework's dialogs: every window
// paints itself through the framework's Canvas, which this draws with cairo.
#pragma once

#include <optional>
#include <string>

#include <windows.h>

#include "host/render/Render.h"

namespace host::render {

/// The dialog (its frame, caption and every visible control) as RGB pixels the size of its
/// window; nothing for a handle that is no window.
std::optional<Image> renderDialog(HWND dialog);

/// Paints the window and its visible children into cr, from (0,0) of its current user
/// space: what a window on screen shows and what renderDialog's picture holds.
void paintDialog(cairo_t* cr, HWND dialog);

/// Writes renderDialog's picture to a PNG file (a Linux path).
[[nodiscard]] Status renderDialogPng(HWND dialog, const std::string& path);

}  // namespace host::render
