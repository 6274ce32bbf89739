// gui_shot: the window tests' screen pictures.
//   gui_shot capture OUT.png [X Y WIDTH HEIGHT]   the X screen (or a part of it) as PNG
//   gui_shot compare ACTUAL.png REFERENCE.png     0 when they match within the tolerance:
//                                                 mean difference <= 2 per channel and at
//                                                 most 1% of pixels off by more than 64
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Captures the X screen, or a rectangle of it, into a PNG file, or compares two PNG files pixel by
// pixel and prints their mean channel difference and the share of clearly different pixels. main
// picks the mode from argv. Only capture opens a display, so gtk_init_check runs just before it
// and compare works without one. The exit status is 0 on success or a match, 1 on any failure or
// mismatch, and 2 on bad usage.
int capture(int argc, char** argv) {
    GdkWindow* root = gdk_get_default_root_window();
    int x = 0, y = 0, w = gdk_window_get_width(root), h = gdk_window_get_height(root);
    // With exactly seven arguments the rectangle comes from argv[3..6], where atoi turns
    // non-numeric text into 0; otherwise the whole root window is taken.
    if (argc == 7) {
        x = std::atoi(argv[3]);
        y = std::atoi(argv[4]);
        w = std::atoi(argv[5]);
        h = std::atoi(argv[6]);
    }
    // A null result means the screen area could not be read; it is reported with exit status 1.
    GdkPixbuf* picture = gdk_pixbuf_get_from_window(root, x, y, w, h);
    if (!picture) {
        std::fprintf(stderr, "gui_shot: cannot read the screen\n");
        return 1;
    }
    GError* error = nullptr;
    const bool saved = gdk_pixbuf_save(picture, argv[2], "png", &error, nullptr);
    // The pixbuf is released before the save result is checked, so both the success and the
    // failure path free it.
    g_object_unref(picture);
    if (!saved) {
        std::fprintf(stderr, "gui_shot: %s\n", error ? error->message : "cannot write");
        return 1;
    }
    return 0;
}

int compare(const char* actualPath, const char* referencePath) {
    GError* error = nullptr;
    GdkPixbuf* a = gdk_pixbuf_new_from_file(actualPath, &error);
    // The reference is loaded only after the actual file loads, so error holds at most one GError
    // and the message names the file that failed.
    GdkPixbuf* b = a ? gdk_pixbuf_new_from_file(referencePath, &error) : nullptr;
    if (!a || !b) {
        std::printf("%s: %s\n", a ? referencePath : actualPath, error ? error->message : "unreadable");
        return 1;
    }
    const int w = gdk_pixbuf_get_width(a), h = gdk_pixbuf_get_height(a);
    if (w != gdk_pixbuf_get_width(b) || h != gdk_pixbuf_get_height(b)) {
        std::printf("%s: %dx%d, the reference is %dx%d\n", actualPath, w, h, gdk_pixbuf_get_width(b),
                    gdk_pixbuf_get_height(b));
        return 1;
    }
    // Channel count and row stride are read per image, so an RGB file compares against an RGBA
    // one; only the first three channels are compared and alpha is ignored.
    const int ca = gdk_pixbuf_get_n_channels(a), cb = gdk_pixbuf_get_n_channels(b);
    const int sa = gdk_pixbuf_get_rowstride(a), sb = gdk_pixbuf_get_rowstride(b);
    const guchar* pa = gdk_pixbuf_get_pixels(a);
    const guchar* pb = gdk_pixbuf_get_pixels(b);
    double sum = 0;
    long off = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(pa[y * sa + x * ca + c] - pb[y * sb + x * cb + c]);
                sum += d;
                worst = worst > d ? worst : d;
            }
            // A pixel counts as clearly different when its worst channel differs by more than 64,
            // e.g. red off by 70 alone is enough.
            off += worst > 64;
        }
    // The mean covers all three channels of every pixel: for a 100x100 picture with a summed
    // difference of 45000, 45000 / 30000 gives 1.5, inside the 2.0 limit.
    const double mean = sum / (3.0 * w * h);
    const double share = 100.0 * off / (double(w) * h);
    g_object_unref(a);
    g_object_unref(b);
    // Both limits must hold; share is a percentage, so 1.0 means 1% of the pixels.
    const bool same = mean <= 2.0 && share <= 1.0;
    std::printf("%s: mean difference %.2f, %.2f%% of pixels clearly different%s\n", actualPath, mean, share,
                same ? "" : " (beyond the tolerance)");
    return same ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // compare takes exactly the two file names.
    if (argc >= 3 && std::strcmp(argv[1], "compare") == 0 && argc == 4)
        return compare(argv[2], argv[3]);
    if (argc >= 3 && std::strcmp(argv[1], "capture") == 0 && (argc == 3 || argc == 7)) {
        // gtk_init_check returns false when no display opens; it takes argc and argv by address
        // and may remove GTK options from them, so capture sees the arguments as left afterwards.
        if (!gtk_init_check(&argc, &argv)) {
            std::fprintf(stderr, "gui_shot: no display\n");
            return 1;
        }
        return capture(argc, argv);
    }
    // Status 2 keeps usage errors apart from failures and mismatches, which give 1.
    std::fprintf(stderr, "usage: gui_shot capture OUT.png [X Y W H] | compare ACTUAL.png REFERENCE.png\n");
    return 2;
}
