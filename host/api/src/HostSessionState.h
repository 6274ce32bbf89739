// Process-wide state of the host runtime shared by its sources (not part of the API).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/Session.h"

namespace host::detail {

/// The command line: writes program output and the user's echoed answers, keeping track of
/// the line break that the user's Enter leaves pending.
void writeOutput(std::wstring_view text);
/// Echoes what the user typed after the prompt, then leaves the Enter pending.
void echoAnswer(std::wstring_view answer);
/// Ends the current line if the command line is in the middle of one.
void finishLine();
/// Forgets the column state (a new transcript begins).
void resetCommandLine();

/// The next answer from the session's input; false when input has run out.
bool readAnswer(std::wstring& line);

/// Records of calls that open nothing on this host.
struct Records {
    std::vector<std::wstring> queue;    ///< every zds_queueexpr, in order
    std::vector<std::wstring> pending;  ///< queued but not yet shown
    std::vector<HelpRecord> help;
    std::vector<std::wstring> supportPaths;
};
Records& records();
/// Shows the pending queued expressions as the script interpreter receives them.
void flushQueuedExpressions();

/// Editor state that lasts for one prompt (zcedInitGet) and the last keyword answer.
void resetEditorState();

/// How a prompt was answered.
enum class PromptReply { Text, Enter, Cancel };
/// Prints the prompt (nullable) and takes one answer as the editor's prompts do: Cancel for
/// "ESC" or input that ran out (shown as "*Cancel*"), Enter for an empty answer, otherwise
/// the trimmed text (echoed after the prompt).
PromptReply askLine(const wchar_t* prompt, std::wstring& answer);
/// A point as the prompts read it (user coordinates; relative and polar forms included).
bool parseUserPoint(std::wstring_view text, double out[3]);
/// Prints "\n" and the message: the editor's complaint about an answer.
void complain(const wchar_t* message);

/// Module table (ModuleTable.cpp).
std::vector<ModuleInfo> moduleList();
void addPhantomModule(const std::wstring& name);
void* registerStaticApplication(const std::wstring& name);
void unloadAllModules();
void clearModuleTable();

/// Installs the ".png" / ".svg" / ".pdf" handlers (HostSessionExport.cpp).
void installExportHooks(Session& session);
/// How the next pictures are made: the PNG width for one ".png FILE WIDTH" (0: the default
/// 800 x 600), and the world window of ".zoom window" (invalid: the drawing's extents).
struct ExportSettings {
    int pngWidth = 0;
    double window[4] = {0, 0, 0, 0};  // min x, min y, max x, max y
    bool windowSet = false;
};
ExportSettings& exportSettings();

/// Case-insensitive equality of two texts.
bool equalsNoCase(std::wstring_view a, std::wstring_view b);
std::wstring toUpper(std::wstring_view text);
/// The file-name part of a Windows or Linux path.
std::wstring fileNamePart(std::wstring_view path);

}  // namespace host::detail
