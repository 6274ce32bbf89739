// The main window: the drawing (pan, zoom, points picked at prompts), the command line with
// its history, and the status line with the cursor's coordinates.
#include "GuiImpl.h"

#include <platform/Session.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <optional>

#include "host/DragPreview.h"
#include "host/Ucs.h"
#include "host/render/Render.h"
#include "host/db/Scene.h"
#include "zcdbapserv.h"

namespace host::gui {

namespace {

// Each wheel notch scales the view by 1.25: up zooms in, down zooms out by 1/1.25 = 0.8. Smooth
// scrolling uses 1.25 raised to -delta_y, so a delta_y of 2 gives 0.64.
constexpr double kWheelFactor = 1.25;
// With a view 1200 pixels wide, Left or Right pans by 1200 * 0.125 = 150 pixels.
constexpr double kKeyPanShare = 0.125;  // of the window, per arrow key
// After key pans only the cached picture is moved. The full redraw waits until this long has
// passed with no further key pan, because schedulePanRefresh restarts the timer on each pan.
constexpr guint kPanRefreshMs = 120;

// The commands whose point prompts show a line from the last point to the cursor.
const wchar_t* const kRubberBandCommands[] = {L"TavrixDrogaEwakuacyjna", L"TavrixJestesTu"};

/// A coordinate as typed: four decimals at most, no trailing zeros.
std::string coordinate(double value) {
    char buffer[64];
    // "%.4f" always prints a '.' followed by four digits, so the stripping below stops at the dot
    // at the latest: 100.0 gives "100.0000", then "100.", then "100".
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    // A tiny negative value such as -0.00001 prints as "-0.0000" and strips down to "-0", which is
    // returned as "0".
    return text == "-0" ? "0" : text;
}

/// An absolute point "x,y[,z]" as typed, for the rubber band's start; relative and polar
/// forms are left out.
std::optional<std::array<double, 3>> typedPoint(const std::wstring& text) {
    std::array<double, 3> p{0, 0, 0};
    const std::string s = platform::toUtf8(text);
    // Relative ("@...") and polar ("...<...") input is rejected outright, so it never moves the
    // rubber band's start.
    if (s.empty() || s[0] == '@' || s.find('<') != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    const char* at = s.c_str();
    for (int i = 0; i < 3; ++i) {
        // Example "10,20": 10 is read and end stops at ','. Then 20 is read, end reaches '\0' with
        // i = 1, and {10, 20, 0} is returned. A lone "10" ends at i = 0 and gives nothing.
        p[i] = std::strtod(at, &end);
        if (end == at || !std::isfinite(p[i]))
            return std::nullopt;
        // Only a string that ends right after a number is accepted, so trailing spaces or text
        // make the point count as not typed.
        if (*end == '\0')
            return i >= 1 ? std::optional(p) : std::nullopt;
        if (*end != ',')
            return std::nullopt;
        at = end + 1;
    }
    // Reached only when a comma follows the third number, e.g. "1,2,3,4".
    return std::nullopt;
}

// Every signal is connected with the Impl as its user data, so this cast undoes that.
Gui::Impl& impl(gpointer data) { return *static_cast<Gui::Impl*>(data); }

gboolean onDraw(GtkWidget* widget, cairo_t* cr, gpointer data) {
    Gui::Impl& g = impl(data);
    // The view is resized on each draw, so zoomExtents and the cross-hair mapping below use the
    // current allocation.
    g.view.resize(gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget));
    // Zooming to extents is deferred to the draw because only then is the area's real size known.
    // The flag starts true and updateScene sets it again for a new database.
    if (g.zoomPending) {
        g.view.zoomExtents();
        g.zoomPending = false;
    }
    // A full refresh of the cache happens only when neither a middle-button pan nor a key-pan
    // timer is active. During pans the cached picture is just shifted.
    g.view.paint(cr, !g.panning && !g.refreshTimer);
    if (!g.cursorInside)
        return TRUE;
    // The cross-hairs, and the rubber band from the last point while points are picked.
    const host::render::Rgb back = g.view.scene().background;
    // The cross-hairs are white over a background whose channels sum to less than 384 (e.g.
    // 100,100,100 = 300) and black otherwise.
    const bool dark = back.r + back.g + back.b < 384;
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgb(cr, dark ? 1 : 0, dark ? 1 : 0, dark ? 1 : 0);
    // Adding half a pixel puts each 1-pixel line on a pixel's centre rather than across two
    // pixels.
    const double x = std::floor(g.cursorX) + 0.5, y = std::floor(g.cursorY) + 0.5;
    cairo_move_to(cr, x - 12, y);
    cairo_line_to(cr, x + 12, y);
    cairo_move_to(cr, x, y - 12);
    cairo_line_to(cr, x, y + 12);
    cairo_stroke(cr);
    if (host::dragRunning() && !g.dialogRunning) {
        // What a drag prompt moves follows the cursor (the report's table, ...).
        const host::render::Point2 world = g.view.toWorld(g.cursorX, g.cursorY);
        const double in[3] = {world.x, world.y, 0.0};
        double user[3];
        // The cursor's world point is turned into user coordinates before being passed to
        // dragPreview.
        host::currentUcs().toUser(in, user);
        host::render::Scene moved = host::dragPreview(user[0], user[1]);
        moved.background = back;
        host::render::RenderOptions options;
        options.width = g.view.width();
        options.height = g.view.height();
        options.margin = 0;
        options.transparent = true;
        host::render::Extents shown;
        // The world corners at the bottom-left and top-right pixels, with a zero margin, make
        // drawScene map the preview exactly as the view maps the drawing.
        shown.add(g.view.toWorld(0, g.view.height()));
        shown.add(g.view.toWorld(g.view.width(), 0));
        options.view = shown;
        (void)host::render::drawScene(cr, moved, options);
    }
    if (g.rubberBand()) {
        // lastPoint is held in world coordinates, so it is turned into pixels at each draw and
        // follows pans and zooms.
        const host::render::Point2 from = g.view.toPixels(*g.lastPoint);
        const double dash[] = {6.0, 4.0};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_source_rgb(cr, 1.0, 0.85, 0.2);
        cairo_move_to(cr, from.x, from.y);
        cairo_line_to(cr, g.cursorX, g.cursorY);
        cairo_stroke(cr);
    }
    return TRUE;
}

gboolean onPanRefresh(gpointer data) {
    Gui::Impl& g = impl(data);
    // The timer id is cleared before the draw is queued, so onDraw sees no pending timer and
    // redraws the cache anew. Returning G_SOURCE_REMOVE makes the timer fire once.
    g.refreshTimer = 0;
    gtk_widget_queue_draw(g.area);
    return G_SOURCE_REMOVE;
}

gboolean onButtonPress(GtkWidget*, GdkEventButton* event, gpointer data) {
    Gui::Impl& g = impl(data);
    // The extra double- and triple-click events GDK sends have other types and are ignored here.
    if (event->type != GDK_BUTTON_PRESS)
        return TRUE;
    // A middle-button press starts a pan, and onMotion moves the view from this anchor.
    if (event->button == 2) {
        g.panning = true;
        g.panX = event->x;
        g.panY = event->y;
        return TRUE;
    }
    // A left click feeds a point only at a point prompt, with no dialog running and no earlier
    // line still waiting for readLine.
    if (event->button != 1 || g.dialogRunning || g.atCommandPrompt || g.line)
        return TRUE;
    // A point at the prompt, in user coordinates, as if typed.
    const host::render::Point2 world = g.view.toWorld(event->x, event->y);
    const double in[3] = {world.x, world.y, 0.0};
    double user[3];
    host::currentUcs().toUser(in, user);
    g.lastPoint = world;
    // The point is submitted as the text "x,y", as if typed, with z dropped, so the command sees
    // the same input either way.
    g.submit(platform::fromUtf8(coordinate(user[0]) + "," + coordinate(user[1])));
    return TRUE;
}

gboolean onButtonRelease(GtkWidget*, GdkEventButton* event, gpointer data) {
    Gui::Impl& g = impl(data);
    if (event->button == 2 && g.panning) {
        g.panning = false;
        gtk_widget_queue_draw(g.area);
    }
    return TRUE;
}

gboolean onMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
    Gui::Impl& g = impl(data);
    if (g.panning) {
        // The pan is incremental: the view moves by the delta since the last motion event, and the
        // anchor then moves to the cursor.
        g.view.pan(event->x - g.panX, event->y - g.panY);
        g.panX = event->x;
        g.panY = event->y;
    }
    g.showCursor(event->x, event->y);
    return TRUE;
}

gboolean onLeave(GtkWidget*, GdkEventCrossing* event, gpointer data) {
    Gui::Impl& g = impl(data);
    if (event->mode != GDK_CROSSING_NORMAL)
        return FALSE;  // a grab's end (the middle button released) is no leaving
    g.cursorInside = false;
    gtk_widget_queue_draw(g.area);
    return FALSE;
}

gboolean onScroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
    Gui::Impl& g = impl(data);
    double factor = 1;
    if (event->direction == GDK_SCROLL_UP)
        factor = kWheelFactor;
    else if (event->direction == GDK_SCROLL_DOWN)
        factor = 1 / kWheelFactor;
    else if (event->direction == GDK_SCROLL_SMOOTH && event->delta_y != 0)
        factor = std::pow(kWheelFactor, -event->delta_y);
    // Left and right scrolling leave the factor at 1, so only the status line and cross-hairs
    // update.
    g.view.zoomAt(event->x, event->y, factor);
    g.showCursor(event->x, event->y);
    return TRUE;
}

gboolean onKey(GtkWidget*, GdkEventKey* event, gpointer data) {
    Gui::Impl& g = impl(data);
    const bool control = event->state & GDK_CONTROL_MASK;
    const bool inDrawing = gtk_widget_has_focus(g.area);
    const bool lineEmpty = gtk_entry_get_text_length(GTK_ENTRY(g.entry)) == 0;
    double dx = 0, dy = 0;
    const double stepX = g.view.width() * kKeyPanShare, stepY = g.view.height() * kKeyPanShare;
    if (control && (event->keyval == GDK_KEY_d || event->keyval == GDK_KEY_D) && lineEmpty) {
        // As at the terminal: Ctrl+D on an empty command line ends the session.
        g.closed = true;
        return TRUE;
    }
    switch (event->keyval) {
    case GDK_KEY_Escape:
        gtk_entry_set_text(GTK_ENTRY(g.entry), "");
        // The line is cleared either way. ESC is submitted only when nothing else owns the input.
        if (!g.dialogRunning && !g.line)
            g.submit(L"ESC");
        return TRUE;
    case GDK_KEY_Home:
        // With text in a focused command line, Home falls through to the final return FALSE, so
        // the entry still moves its caret.
        if (control || inDrawing || lineEmpty) {
            g.view.zoomExtents();
            gtk_widget_queue_draw(g.area);
            return TRUE;
        }
        break;
    case GDK_KEY_Left:
        // Left moves the drawing right by a positive dx, the same sign a hand drag to the right
        // gives.
        dx = stepX;
        break;
    case GDK_KEY_Right:
        dx = -stepX;
        break;
    case GDK_KEY_Up:
    case GDK_KEY_Down:
        // Up and Down pan only with Ctrl or while the drawing has the focus. Otherwise they walk
        // the history.
        if (control || inDrawing) {
            dy = event->keyval == GDK_KEY_Up ? stepY : -stepY;
            break;
        }
        // The command line's history.
        if (g.typed.empty())
            return TRUE;
        // recall runs from 0 to typed.size(), where size means an empty line past the newest.
        // Example: with {"LINE","CIRCLE"} and recall 2, Up shows CIRCLE, Up again shows LINE, a
        // third Up stays on LINE, and Down twice clears the line.
        if (event->keyval == GDK_KEY_Up && g.recall > 0)
            --g.recall;
        else if (event->keyval == GDK_KEY_Down && g.recall < g.typed.size())
            ++g.recall;
        gtk_entry_set_text(GTK_ENTRY(g.entry), g.recall < g.typed.size() ? g.typed[g.recall].c_str() : "");
        gtk_editable_set_position(GTK_EDITABLE(g.entry), -1);
        return TRUE;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
        if (inDrawing) {
            gtk_widget_grab_focus(g.entry);
            // Enter in the drawing is routed through the entry's activate signal, so onActivate
            // handles it as though it were typed.
            g_signal_emit_by_name(g.entry, "activate");
            return TRUE;
        }
        return FALSE;
    default:
        // Typing while the drawing has the focus goes to the command line.
        if (inDrawing && gdk_keyval_to_unicode(event->keyval) != 0 && !control) {
            gtk_widget_grab_focus(g.entry);
            gtk_editable_set_position(GTK_EDITABLE(g.entry), -1);
        }
        return FALSE;
    }
    if (dx != 0 || dy != 0) {
        // Left and Right move the caret while there is text in the command line.
        if (!control && !inDrawing && !lineEmpty && dy == 0)
            return FALSE;
        g.view.pan(dx, dy);
        g.schedulePanRefresh();
        return TRUE;
    }
    return FALSE;
}

void onActivate(GtkEntry* entry, gpointer data) {
    Gui::Impl& g = impl(data);
    // Input is ignored while a dialog runs or a line waits, matching the left-click rule.
    if (g.dialogRunning || g.line)
        return;
    const std::string text = gtk_entry_get_text(entry);
    // An empty line is still submitted but not stored, and a repeat of the newest entry is stored
    // only once.
    if (!text.empty() && (g.typed.empty() || g.typed.back() != text))
        g.typed.push_back(text);
    // Recall is reset past the newest entry, so the next Up shows the line just given.
    g.recall = g.typed.size();
    gtk_entry_set_text(entry, "");
    const std::wstring line = platform::fromUtf8(text);
    if (!g.atCommandPrompt)
        if (const auto p = typedPoint(line)) {
            double world[3];
            host::currentUcs().toWorld(p->data(), world);
            g.lastPoint = host::render::Point2{world[0], world[1]};
        }
    g.submit(line);
}

// The history keeps its last line in view as lines arrive (once their size is known).
void onHistorySized(GtkWidget* widget, GdkRectangle*, gpointer) {
    GtkAdjustment* adjustment = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(widget));
    // Setting the value to upper minus page size scrolls to the bottom after each resize.
    gtk_adjustment_set_value(adjustment,
                             gtk_adjustment_get_upper(adjustment) - gtk_adjustment_get_page_size(adjustment));
}

gboolean onDelete(GtkWidget*, GdkEvent*, gpointer data) {
    impl(data).closed = true;
    return TRUE;  // the session ends first; the window goes with the Gui
}

}  // namespace

bool openDisplay(std::string& why) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Either DISPLAY or WAYLAND_DISPLAY must be set to a non-empty value before GTK is tried.
    if ((!display || !*display) && (!wayland || !*wayland)) {
        why = "no display (DISPLAY is not set)";
        return false;
    }
    int argc = 0;
    if (!gtk_init_check(&argc, nullptr)) {
        why = std::string("cannot open display ") + (display && *display ? display : wayland);
        return false;
    }
    return true;
}

Gui::Impl::Impl(const std::string& title) {
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), 1200, 860);
    gtk_window_move(GTK_WINDOW(window), 0, 0);
    g_signal_connect(window, "delete-event", G_CALLBACK(onDelete), this);
    g_signal_connect(window, "key-press-event", G_CALLBACK(onKey), this);

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(window), box);

    area = gtk_drawing_area_new();
    gtk_widget_set_can_focus(area, TRUE);
    // A drawing area receives none of these events unless they are added to its event mask.
    gtk_widget_add_events(area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                    GDK_SCROLL_MASK | GDK_LEAVE_NOTIFY_MASK);
    g_signal_connect(area, "draw", G_CALLBACK(onDraw), this);
    g_signal_connect(area, "button-press-event", G_CALLBACK(onButtonPress), this);
    g_signal_connect(area, "button-release-event", G_CALLBACK(onButtonRelease), this);
    g_signal_connect(area, "motion-notify-event", G_CALLBACK(onMotion), this);
    g_signal_connect(area, "leave-notify-event", G_CALLBACK(onLeave), this);
    g_signal_connect(area, "scroll-event", G_CALLBACK(onScroll), this);
    gtk_box_pack_start(GTK_BOX(box), area, TRUE, TRUE, 0);

    history = gtk_text_view_new();
    gtk_text_view_set_editable(GTK_TEXT_VIEW(history), FALSE);
    gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(history), FALSE);
    gtk_text_view_set_monospace(GTK_TEXT_VIEW(history), TRUE);
    // The history cannot take the focus, so clicks leave keys going to the entry or the drawing.
    gtk_widget_set_can_focus(history, FALSE);
    g_signal_connect(history, "size-allocate", G_CALLBACK(onHistorySized), nullptr);
    historyScroll = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_widget_set_size_request(historyScroll, -1, 96);
    gtk_container_add(GTK_CONTAINER(historyScroll), history);
    gtk_box_pack_start(GTK_BOX(box), historyScroll, FALSE, TRUE, 0);

    GtkWidget* lineBox = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    prompt = gtk_label_new("");
    entry = gtk_entry_new();
    gtk_entry_set_has_frame(GTK_ENTRY(entry), FALSE);
    g_signal_connect(entry, "activate", G_CALLBACK(onActivate), this);
    gtk_box_pack_start(GTK_BOX(lineBox), prompt, FALSE, FALSE, 4);
    gtk_box_pack_start(GTK_BOX(lineBox), entry, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(box), lineBox, FALSE, TRUE, 2);

    status = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(status), 0.0);
    gtk_box_pack_start(GTK_BOX(box), status, FALSE, TRUE, 2);

    gtk_widget_show_all(window);
    gtk_widget_grab_focus(entry);
}

Gui::Impl::~Impl() {
    // The pending pan timer is removed first, so onPanRefresh cannot run on an Impl being
    // destroyed.
    if (refreshTimer)
        g_source_remove(refreshTimer);
    if (window)
        gtk_widget_destroy(window);
    // Pending events are drained so the window's destruction is processed before the Impl goes
    // away.
    while (gtk_events_pending())
        gtk_main_iteration();
}

void Gui::Impl::write(std::wstring_view text) {
    // Text collects in partial until a newline arrives. Example: "Done\nCommand: " puts "Done\n"
    // in the history and leaves "Command: " shown as the prompt.
    partial += platform::toUtf8(text);
    const size_t end = partial.rfind('\n');
    if (end != std::string::npos) {
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(history));
        GtkTextIter at;
        gtk_text_buffer_get_end_iter(buffer, &at);
        gtk_text_buffer_insert(buffer, &at, partial.data(), static_cast<gint>(end + 1));
        partial.erase(0, end + 1);
    }
    gtk_label_set_text(GTK_LABEL(prompt), partial.c_str());
}

// The line is only stored here. readLine's loop takes it and clears it.
void Gui::Impl::submit(std::wstring text) { line = std::move(text); }

void Gui::Impl::updateScene() {
    ZcDbDatabase* db = zcdbHostApplicationServices()->workingDatabase();
    if (!db) {
        view.setScene({});
        database = nullptr;
        return;
    }
    view.setScene(host::db::blockScene(db->currentSpaceId()));
    // Scene edits redraw at the same zoom. Only a different database triggers a zoom to extents at
    // the next draw.
    if (db != database) {
        database = db;
        zoomPending = true;
    }
    gtk_widget_queue_draw(area);
}

void Gui::Impl::schedulePanRefresh() {
    if (refreshTimer)
        g_source_remove(refreshTimer);
    // Any earlier timer is replaced, so rapid key pans end in a single refresh.
    refreshTimer = g_timeout_add(kPanRefreshMs, onPanRefresh, this);
    gtk_widget_queue_draw(area);
}

void Gui::Impl::showCursor(double x, double y) {
    cursorInside = true;
    cursorX = x;
    cursorY = y;
    const host::render::Point2 world = view.toWorld(x, y);
    const double in[3] = {world.x, world.y, 0.0};
    double user[3];
    host::currentUcs().toUser(in, user);
    char text[128];
    // The status line shows user coordinates at two decimals, while clicked points are submitted
    // at up to four.
    std::snprintf(text, sizeof text, "  %.2f, %.2f", user[0], user[1]);
    gtk_label_set_text(GTK_LABEL(status), text);
    gtk_widget_queue_draw(area);
}

bool Gui::Impl::rubberBand() const {
    if (!lastPoint || atCommandPrompt || dialogRunning)
        return false;
    // The running command's name is compared case-insensitively, so "tavrixjestestu" also shows
    // the band.
    for (const wchar_t* name : kRubberBandCommands)
        if (wcscasecmp(command.c_str(), name) == 0)
            return true;
    return false;
}

// The dialog backend is set once the Impl exists and is cleared in the destructor, before the Impl
// is destroyed.
Gui::Gui(const std::string& title) : impl_(std::make_unique<Impl>(title)) { platform::ui::setBackend(&impl_->dialogs); }

Gui::~Gui() { platform::ui::setBackend(nullptr); }

void Gui::write(std::wstring_view text, bool) { impl_->write(text); }

bool Gui::readLine(std::wstring& line) {
    Impl& g = *impl_;
    // What the last line did shows now: the drawing, the dialogs, the prompt.
    g.dialogs.sync();
    g.updateScene();
    // The command prompt is recognised only when the pending prompt text ends in the nine
    // characters "Command: ".
    const bool commandPrompt = g.partial.size() >= 9 && g.partial.compare(g.partial.size() - 9, 9, "Command: ") == 0;
    g.atCommandPrompt = commandPrompt;
    if (commandPrompt) {
        g.command.clear();
        g.lastPoint.reset();
    }
    // A dialog's button may have asked for this line (Insert): its window is hidden and the
    // drawing takes the input meanwhile.
    const bool dialogRunning = g.dialogRunning;
    g.dialogRunning = false;
    // GTK events are pumped one by one until a line is submitted or the window asks to close.
    while (!g.line && !g.closed)
        gtk_main_iteration();
    g.dialogRunning = dialogRunning;
    if (g.closed)
        return false;
    line = std::move(*g.line);
    g.line.reset();
    if (commandPrompt)
        g.command = line;
    return true;
}

}  // namespace host::gui
