// cadhost: starts a drawing, loads the plug-in through the entry-point protocol, runs a
// command-line session from a script or a terminal, unloads, saves and exports.
#include <windows.h>

#include <platform/Paths.h>
#include <platform/Registry.h>
#include <platform/Session.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include <platform/text/FileBytes.h>

#include "HostCommands.h"
#include "Terminal.h"
#include "host/Session.h"
#if TAVRIX_HAVE_GUI
#include "host/gui/Gui.h"
#endif

namespace fs = std::filesystem;

namespace {

// Process exit codes, matching the table in kUsageEnd. parse also returns kBadOption, 0 after
// --help, or -1 to let main go on.
enum ExitStatus {
    kOk = 0,
    kSessionFailed = 1,
    kBadOption = 2,
    kNoPlugin = 3,
    kUnreadable = 4,
    kOpenFailed = 5,
    kNoDisplay = 6
};

// Printed by printUsage in three parts: this text, then the session's directive table, then
// kUsageEnd.
const char kUsage[] = R"USAGE(Usage: cadhost [options]

Starts an empty metric drawing (or opens one), loads Tavrix.zrx from the installation
folder, runs a command-line session, unloads the plug-in, then saves and exports.

Options:
  --install DIR      installation folder (default: "install" beside cadhost, or
                     ../share/tavrix/Tavrix of an installed cadhost); written to the registry
                     as HKLM\SOFTWARE\VORANT\Tavrix\2023 "Path" (Windows form, Z:)
  --utilpack DIR     companion installation (default: "utilpack" beside the installation
                     folder, if it exists): HKLM\SOFTWARE\VORANT\Utilpack\2023 "Path"
  --appdata DIR      the user's application-data folder (APPDATA; default: the XDG
                     configuration folder); its VORANT\Tavrix\2023 is created for the lists
  --registry FILE    registry hive file (default: $TAVRIX_REGISTRY, else a temporary file)
  --open FILE        open this drawing instead of starting an empty one
  --save FILE        save the drawing at the end
  --png FILE         export a picture of the drawing at the end
  --svg FILE         export the drawing as SVG at the end
  --script FILE|-    run the session from a script file ("-": standard input); without it
                     a terminal is read interactively, other standard input as a script
  --transcript FILE  write everything the command line showed to FILE (UTF-8)
  --gui              show the drawing and the dialogs in windows (GTK 3; needs a display):
                     the session is typed at the window's command line, points are picked
                     in the drawing; a --script runs first; closing the window ends it
  --no-module        do not load Tavrix.zrx
  --lenient          do not fail when a command leaves database objects open
  --help             this text

Session language (one line = what the user types at the command line):
  NAME               starts a command (local or global name, any case; "_NAME": global);
                     the following lines answer its prompts
  x,y  x,y,z         a point (user coordinates); "@dx,dy" relative, "d<angle" polar
  12.5               a number; a keyword by its name or capital letters
  (empty line)       Enter (at the command prompt: nothing)
  ESC                Escape
  At "Select objects:" (repeated until an empty line ends the selection):
    ALL  LAST  P     every object of the current space; the last one drawn; the previous set
    W x1,y1 x2,y2    the objects inside the window (W alone asks for the corners)
    C x1,y1 x2,y2    the objects inside or crossing it (C alone asks for the corners)
    x,y              the object under the point (of several, the one with the smallest extents)
  At a drag prompt: x,y where the objects go; Enter leaves them; ESC cancels
  At the colour dialog: an index 1..255 (0..256, ByBlock, ByLayer where allowed); Enter
                     keeps the colour shown; ESC cancels; anything else is refused
  While a dialog is open (the input running out closes it as Escape):
    click ID|caption         a button, by control id or caption
    dblclick ID LABEL|#N     an item of a list (or a tree path) double-clicked
    tree [ID] PATH           the tree item of labels joined with "/", opened on the way
    list [ID] LABEL|#N       a list item selected by label or index
    type ID TEXT             the box's text replaced by TEXT, typed; empty TEXT clears it
    key ID KEY               ENTER ESCAPE TAB LEFT RIGHT UP DOWN HOME END DELETE F1 ...
    focus ID   scroll ID end|top|down|up   close   ESC   (empty line: Enter)
    dump                     every control's state on the command line
    snapshot FILE.png        a picture of the dialog
    help                     these actions and the dialog's controls
Host commands (beside the plug-in's):
  SCALE              selected objects scaled about a base point by a factor
  ; text             comment (at line start, or after a blank); comment-only lines are skipped
Host directives:
)USAGE";

// Printed after the directives, which come from the session's own table.
const char kUsageEnd[] = R"USAGE(
Command line (and transcript) format:
  "\nCommand: NAME" before each command (NAME as typed); each answer is shown after its
  prompt and the user's Enter starts the next line; Escape shows "*Cancel*"; an unknown
  name prints "Unknown command "NAME"." (upper case). Expressions queued for the script
  interpreter appear after the command as "Command: (expression)". A command that leaves
  database objects open prints "*** N object(s) still open after NAME"; problems of the
  session itself print "*** ..." too; either makes the exit status 1.
On a terminal, without --script, commands are typed at the "Command:" prompt with line
editing and history (kept in ~/.cadhost_history) when the build has them; Ctrl-D ends the
session. Long work shows a progress line on a terminal only.

Exit status (with a one-line reason on standard error unless 0 or 1):
  0  success                       1  the session had failures ("***" lines)
  2  bad options                   3  Tavrix.zrx could not be loaded
  4  a file that cannot be read (--script) or written (--transcript)
  5  the drawing of --open could not be opened, missing or not a drawing (nothing is
     saved or exported)
  6  --gui without a display (or in a build without GTK 3)
)USAGE";

/// The prompt while a dialog waits for its actions: its title, and how to list the actions.
std::wstring dialogPrompt() {
    // The active window is taken to be the open dialog. With no window, or a hidden one, the
    // prompt is an empty string.
    const HWND dialog = GetActiveWindow();
    if (!dialog || !IsWindowVisible(dialog))
        return {};
    wchar_t title[256] = {};
    // The title is truncated to 255 characters and always terminated, since the buffer holds 256.
    GetWindowTextW(dialog, title, 256);
    return std::wstring(L"Dialog \"") + title + L"\" (help lists the actions): ";
}

void printUsage() {
    std::fputs(kUsage, stdout);
    // Each usage is padded to column 20 so the help texts line up. A 6-byte usage gets 14 spaces.
    // A 25-byte one is followed by a line break and 20 spaces, and its help starts on the next
    // line. The space in the printf format puts the help at column 21.
    constexpr size_t kColumn = 20;
    for (const host::Session::DirectiveHelp& d : host::Session::directives()) {
        std::string usage = "  " + platform::toUtf8(d.usage);
        usage += usage.size() <= kColumn ? std::string(kColumn - usage.size(), ' ') : "\n" + std::string(kColumn, ' ');
        std::printf("%s %s\n", usage.c_str(), platform::toUtf8(d.help).c_str());
    }
    std::fputs(kUsageEnd, stdout);
}

std::wstring windowsPath(const fs::path& path) {
    // The path is made absolute and normalised before conversion, so a relative "a/../b" is
    // written as the single Windows path of "b".
    return platform::toWindowsPath(fs::absolute(path).lexically_normal().string());
}

// Creates HKLM\subKey if needed and sets its "Path" value. The byte length includes the
// terminating null that REG_SZ data carries. Returns false if either call fails; main ignores the
// result.
bool writeRegistryPath(const wchar_t* subKey, const std::wstring& value) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const LSTATUS rc = RegSetValueExW(key, L"Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                      static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

/// The one-line reason for a file that cannot be read, or nothing when it can.
std::optional<std::string> unreadable(const fs::path& path) {
    // The error_code form keeps a missing path from throwing; the open below then reports it.
    std::error_code ec;
    if (fs::is_directory(path, ec))
        return path.string() + ": is a folder";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return path.string() + ": " + std::strerror(errno);
    return std::nullopt;
}

std::optional<std::string> readFile(const std::string& path) { return platform::text::readFileBytes(path); }

/// The installation beside cadhost: "install" in the build folder, share/tavrix/Tavrix
/// after `cmake --install`.
fs::path defaultInstallation(const fs::path& programFolder) {
    // The build folder's "install" wins whenever it exists; the installed layout is used only
    // without it. For /usr/bin/cadhost that is /usr/share/tavrix/Tavrix. If neither exists, the
    // "install" path is returned anyway and the plug-in load fails later.
    const fs::path installed = programFolder.parent_path() / "share" / "tavrix" / "Tavrix";
    if (!fs::is_directory(programFolder / "install") && fs::is_directory(installed))
        return installed;
    return programFolder / "install";
}

/// The companion's folder beside the installation ("utilpack" in the build, "Utilpack"
/// installed).
fs::path defaultCompanion(const fs::path& install) {
    const fs::path installed = install.parent_path() / "Utilpack";
    // The lower-case path is returned even when it does not exist; main checks for the folder
    // before registering it.
    return fs::is_directory(installed) ? installed : install.parent_path() / "utilpack";
}

/// The per-user folder of the library dialog's lists, APPDATA\VORANT\Tavrix\2023: the
/// installation provides it (the plug-in never creates it), so the host's setup does.
void createUserFolder() {
    wchar_t buffer[MAX_PATH];
    // The call returns 0 when APPDATA is unset, and the size it needs when the buffer is too
    // small, so either case skips the folder.
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    const std::string folder = platform::toUnixPath(std::wstring(buffer, length) + L"\\VORANT\\Tavrix\\2023");
    std::error_code ec;
    // Failures of create_directories are caught in ec and ignored.
    if (!folder.empty())
        fs::create_directories(folder, ec);
}

// Path options stay empty unless given; --lenient clears strict; --no-module clears loadPlugin.
struct Options {
    std::optional<fs::path> install, utilpack, appdata, registry, open, save, png, svg, transcript;
    std::optional<std::string> script;
    bool loadPlugin = true;
    bool strict = true;
    bool gui = false;
};

// Returns 0 after --help, kBadOption on a bad or incomplete option, and -1 when main should run.
// --help stops parsing at once, even if later arguments are wrong. A repeated option keeps its
// last value.
int parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printUsage();
            return 0;
        }
        if (arg == "--no-module") {
            o.loadPlugin = false;
            continue;
        }
        if (arg == "--gui") {
            o.gui = true;
            continue;
        }
        if (arg == "--lenient") {
            o.strict = false;
            continue;
        }
        const std::pair<const char*, std::optional<fs::path>*> pathOptions[] = {
            {"--install", &o.install},   {"--utilpack", &o.utilpack}, {"--appdata", &o.appdata},
            {"--registry", &o.registry}, {"--open", &o.open},         {"--save", &o.save},
            {"--png", &o.png},           {"--svg", &o.svg},           {"--transcript", &o.transcript}};
        bool known = false;
        for (const auto& [name, target] : pathOptions) {
            if (arg == name) {
                // An empty value names no file: refused like a missing one.
                if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                    std::fprintf(stderr, "cadhost: %s needs a value\n", name);
                    return kBadOption;
                }
                *target = fs::path(argv[++i]);
                known = true;
            }
        }
        if (arg == "--script") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                std::fprintf(stderr, "cadhost: --script needs a value\n");
                return kBadOption;
            }
            o.script = argv[++i];
            known = true;
        }
        // Reached by any argument that matched neither the path table nor --script.
        if (!known) {
            std::fprintf(stderr, "cadhost: unknown option %s (see --help)\n", arg.c_str());
            return kBadOption;
        }
    }
    return -1;
}

void writeStdout(std::wstring_view text) {
    const std::string bytes = platform::toUtf8(text);
    // Writes UTF-8 bytes as they are and flushes each piece, so output appears at once.
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    // Any non-negative code, including 0 from --help, ends the run before anything starts.
    if (const int rc = parse(argc, argv, o); rc >= 0)
        return rc;

        // Windows need a display; without one the run ends before anything is started.
#if TAVRIX_HAVE_GUI
    if (o.gui) {
        std::string why;
        // The display is checked before any file, so --gui without a display returns 6 even when
        // the script could not be read either.
        if (!host::gui::openDisplay(why)) {
            std::fprintf(stderr, "cadhost: --gui needs a display: %s\n", why.c_str());
            return kNoDisplay;
        }
    }
#else
    if (o.gui) {
        std::fprintf(stderr, "cadhost: --gui is not available: this cadhost was built without GTK 3\n");
        return kNoDisplay;
    }
#endif

    // Everything the run reads or writes is checked before anything is started.
    const bool scriptFromStdin = o.script && *o.script == "-";
    // A script that cannot be read is unreadable input. A drawing given with --open is read
    // by the open itself, which fails with status 5 and the reader's reason.
    if (o.script && !scriptFromStdin) {
        // The script is only checked here; it is read later, after the registry setup.
        if (const auto reason = unreadable(*o.script)) {
            std::fprintf(stderr, "cadhost: cannot read %s\n", reason->c_str());
            return kUnreadable;
        }
    }
    std::ofstream transcriptFile;
    if (o.transcript) {
        // The transcript is opened and truncated now, so an unwritable one fails with 4 before
        // anything starts. An existing file is emptied even if the run later fails.
        transcriptFile.open(*o.transcript, std::ios::binary | std::ios::trunc);
        if (!transcriptFile) {
            std::fprintf(stderr, "cadhost: cannot write %s: %s\n", o.transcript->c_str(), std::strerror(errno));
            return kUnreadable;
        }
    }

    // /proc/self/exe resolves to the running program, whose folder anchors the default
    // installation.
    const fs::path self = fs::weakly_canonical(fs::path("/proc/self/exe"));
    const fs::path install = o.install ? fs::absolute(*o.install) : defaultInstallation(self.parent_path());

    // Registry hive: given, from the environment, or a fresh one for this run.
    std::string temporaryHive;
    // Precedence of the hive: --registry, then an existing TAVRIX_REGISTRY (left to the platform,
    // not read here), then a new temporary file. If mkstemp fails, no hive is set.
    if (o.registry) {
        platform::setRegistryFile(fs::absolute(*o.registry).string());
    } else if (!std::getenv("TAVRIX_REGISTRY")) {
        char pattern[] = "/tmp/cadhost-registry-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd >= 0) {
            // Only the unique name is needed; the descriptor is closed at once.
            close(fd);
            temporaryHive = pattern;
            platform::setRegistryFile(temporaryHive);
        }
    }
    // The registry is written after the hive is chosen, so the values land in that file. The
    // installation is written even when its folder is missing.
    writeRegistryPath(L"SOFTWARE\\VORANT\\Tavrix\\2023", windowsPath(install));
    const fs::path utilpack = o.utilpack ? fs::absolute(*o.utilpack) : defaultCompanion(install);
    if (fs::is_directory(utilpack))
        writeRegistryPath(L"SOFTWARE\\VORANT\\Utilpack\\2023", windowsPath(utilpack));
    // APPDATA is set both through the Windows call and in the process environment before
    // createUserFolder, which reads it.
    if (o.appdata) {
        fs::create_directories(*o.appdata);
        const std::wstring appdata = windowsPath(*o.appdata);
        SetEnvironmentVariableW(L"APPDATA", appdata.c_str());
        setenv("APPDATA", platform::toUtf8(appdata).c_str(), 1);
    }
    createUserFolder();

    // Where the session's lines come from: a script, a terminal, or whatever else stdin is.
    const bool interactive = !o.script && !o.gui && isatty(STDIN_FILENO);
    std::string script;
    if (o.script && !scriptFromStdin) {
        // The script passed the readability check, but a failed read here still yields an empty
        // script rather than an error.
        script = readFile(*o.script).value_or(std::string());
    } else if (!interactive && (!o.gui || scriptFromStdin)) {
        std::ostringstream text;
        text << std::cin.rdbuf();
        script = text.str();
    }

    // A terminal on stdout gets prompts for line editing and progress lines.
    std::optional<cadhost::Terminal> terminal;
    // The terminal is used only when stdout is a terminal and there are no windows. History is
    // kept only when interactive and HOME is non-empty.
    if (isatty(STDOUT_FILENO) && !o.gui) {
        const char* home = std::getenv("HOME");
        terminal.emplace(interactive,
                         interactive && home && *home ? std::string(home) + "/.cadhost_history" : std::string());
        // The sink holds terminal by reference; it is cleared before terminal.reset so it never
        // reaches a destroyed terminal.
        platform::setProgressSink(
            [&terminal](std::wstring_view what, int percent) { terminal->progress(what, percent); });
    }

    int status = kOk;
    {
#if TAVRIX_HAVE_GUI
        // The block ends the windows and the session before the sink is cleared and the temporary
        // hive is removed.
        std::optional<host::gui::Gui> gui;
        if (o.gui)
            gui.emplace("cadhost - " + (o.open ? o.open->filename().string() : std::string("new drawing")));
#endif
        host::Session session;
        session.setStrict(o.strict);
        // Output goes to exactly one of the terminal or stdout, plus the transcript and the window
        // when present.
        if (terminal)
            session.addOutputSink([&terminal](std::wstring_view text, bool echo) { terminal->write(text, echo); });
        else
            session.addOutputSink([](std::wstring_view text, bool) { writeStdout(text); });
        if (transcriptFile.is_open())
            session.addOutputSink([&transcriptFile, &o](std::wstring_view text, bool) {
                const std::string bytes = platform::toUtf8(text);
                transcriptFile.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                // Someone watching the windows' session reads it as it grows.
                if (o.gui)
                    transcriptFile.flush();
            });
#if TAVRIX_HAVE_GUI
        if (gui)
            session.addOutputSink([&gui](std::wstring_view text, bool echo) { gui->write(text, echo); });
#endif
        // Support paths and host commands are in place before any line is fed or read.
        session.setSupportPaths({windowsPath(install)});
        cadhost::registerHostCommands();
#if TAVRIX_HAVE_GUI
        if (gui) {
            // With windows, the script's lines are queued first, and the window's command line
            // follows once they run out.
            if (o.script)
                session.feed(platform::fromUtf8(script));
            session.setInteractiveSource([&gui](std::wstring& line) { return gui->readLine(line); });
        } else
#endif
            if (interactive && terminal)
            session.setInteractiveSource(
                [&terminal](std::wstring& line) { return terminal->readLine(line, dialogPrompt()); });
        else if (interactive)
            session.setInteractiveSource([](std::wstring& line) {
                std::string bytes;
                if (!std::getline(std::cin, bytes))
                    return false;
                line = platform::fromUtf8(bytes);
                return true;
            });
        else
            session.feed(platform::fromUtf8(script));

        // A drawing that does not open, or a plug-in that does not load, ends the run before
        // the session: nothing would be what the user asked for, and nothing is saved.
        if (o.open && !session.fileAction(host::Session::FileAction::Open, windowsPath(*o.open))) {
            session.finishLine();
            std::fprintf(stderr, "cadhost: %s could not be opened as a drawing\n", o.open->c_str());
            status = kOpenFailed;
        } else if (o.loadPlugin && !session.loadModule(windowsPath(install / "Tavrix.zrx"))) {
            session.finishLine();
            std::fprintf(stderr, "cadhost: %s could not be loaded\n", (install / "Tavrix.zrx").c_str());
            status = kNoPlugin;
        } else {
            // Modules are unloaded before the drawing is saved or exported. Results of these file
            // actions are not checked here; only the session's failure count makes the status 1.
            session.run();
            session.unloadAll();

            if (o.save)
                session.fileAction(host::Session::FileAction::Save, windowsPath(*o.save));
            if (o.png)
                session.fileAction(host::Session::FileAction::Png, windowsPath(*o.png));
            if (o.svg)
                session.fileAction(host::Session::FileAction::Svg, windowsPath(*o.svg));
            session.finishLine();
            if (session.failures() > 0)
                status = kSessionFailed;
        }
    }
    // The sink is cleared first, because it still refers to the terminal reset next.
    platform::setProgressSink({});
    terminal.reset();
    // Only a hive created for this run is removed; a given one is kept.
    if (!temporaryHive.empty())
        std::remove(temporaryHive.c_str());
    return status;
}
