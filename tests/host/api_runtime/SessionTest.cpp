// Sessions: script lines, comments, directives, the command history and recorded calls.
#include <gtest/gtest.h>

#include <platform/Paths.h>
#include <platform/Session.h>

#include <cstdio>
#include <filesystem>

#include "host/Session.h"
#include "host/SysVars.h"
#include "host/Ucs.h"
#include "zcadsapi.h"
#include "zcdbapserv.h"

namespace {

// Asks for a first point, then a second one relative to it. A prompt that returns anything but
// RTNORM, such as a cancel, ends the command without printing.
void askTwoPoints() {
    zds_point a;
    zds_point b;
    if (zcedGetPoint(nullptr, L"\nFirst point: ", a) != RTNORM)
        return;
    if (zcedGetPoint(a, L"\nNext point: ", b) != RTNORM)
        return;
    zcutPrintf(L"\nFrom %.1f,%.1f to %.1f,%.1f", a[X], a[Y], b[X], b[Y]);
}

// The queued expression is echoed later as its own "Command:" line after this command ends, and
// recordedQueue keeps its text.
void queueSomething() {
    zds_queueexpr(L"(load \"C:/U/Colors.zelx\")");
    zcutPrintf(L"\nqueued");
}

// Each test that needs these commands calls this after making its Session.
void registerCommands() {
    zcedRegCmds()->addCommand(L"T", L"Pts", L"Pts", 0, askTwoPoints);
    zcedRegCmds()->addCommand(L"T", L"Queue", L"Queue", 0, queueSomething);
}

// The script shows several rules. Lines starting with ";" are skipped and never taken as answers,
// and a trailing "; ..." is cut from an answer. A blank line prints nothing, and ".echo" prints
// its text. An unknown command is reported, and names match in any case. The first ESC cancels the
// open prompt, the second the empty command line.
TEST(RuntimeSessionTest, ScriptRunsCommandsAndDirectives) {
    host::Session session;
    registerCommands();
    session.feed(
        L"; a session\r\n"
        L"pts\n"
        L"1,2 ; first\n"
        L"; comment lines are no answers\n"
        L"3,4\n"
        L"\n"
        L".echo Hello there\n"
        L"nosuch\n"
        L"PTS\n"
        L"ESC\n"
        L"ESC\n"
        L"Queue\n"
        L".setvar userr1 2.5\n"
        L".getvar USERR1\n");
    // run returns the count of failures, so 0 here means an unknown command or a cancel does not
    // count as one.
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(session.transcript(),
              L"\nCommand: pts\nFirst point: 1,2\nNext point: 3,4\nFrom 1.0,2.0 to 3.0,4.0"
              L"\nHello there"
              L"\nCommand: nosuch\nUnknown command \"NOSUCH\"."
              L"\nCommand: PTS\nFirst point: *Cancel*"
              L"\nCommand: *Cancel*"
              L"\nCommand: Queue\nqueued\nCommand: (load \"C:/U/Colors.zelx\")"
              L"\nUSERR1 = 2.5000\n");
    // The queued text is kept verbatim, quotes included.
    EXPECT_EQ(session.recordedQueue(), std::vector<std::wstring>{L"(load \"C:/U/Colors.zelx\")"});
}

TEST(RuntimeSessionTest, UcsDirectiveAndBadDirectivesCountAsFailures) {
    host::Session session;
    session.feed({L".ucs origin 10,5 90", L".ucs sideways", L".nosuch", L".setvar NOSUCH 1", L".setvar ATTREQ x"});
    // The four failures are the bad .ucs, the unknown directive and both refused .setvar lines.
    // The good ".ucs origin" line adds nothing to the transcript.
    EXPECT_EQ(session.run(), 4);
    // With origin 10,5 and a rotation of 90 degrees, the x axis points along world y, so its y
    // component is 1.
    const host::Ucs ucs = host::currentUcs();
    EXPECT_DOUBLE_EQ(ucs.origin[0], 10);
    EXPECT_NEAR(ucs.xAxis[1], 1, 1e-12);
    EXPECT_EQ(session.transcript(),
              L"\n*** .ucs: expected \"origin x,y[,z] [degrees]\" or \"world\""
              L"\n*** Unknown directive .nosuch"
              L"\n*** .setvar NOSUCH: Unknown variable name."
              L"\n*** .setvar ATTREQ: Requires an integer value.\n");
    session.clearTranscript();
    // runLine runs one line and returns whether it succeeded; ".ucs world" puts the world UCS
    // back.
    EXPECT_TRUE(session.runLine(L".ucs world"));
    EXPECT_TRUE(host::currentUcs().isWorld());
}

// Each case gets a fresh Session, so its transcript holds only that one failure line.
TEST(RuntimeSessionTest, DirectivesReadNumbersAsPromptsDo) {
    // What a prompt refuses, a directive and a system variable refuse too.
    const struct {
        const wchar_t* line;
        const wchar_t* failure;
    } cases[] = {
        {L".ucs origin inf,0", L"\n*** .ucs: expected \"origin x,y[,z] [degrees]\" or \"world\"\n"},
        {L".ucs origin 1,2 nan", L"\n*** .ucs: expected \"origin x,y[,z] [degrees]\" or \"world\"\n"},
        {L".setvar USERR1 0x10", L"\n*** .setvar USERR1: Requires a real value.\n"},
        {L".setvar USERR1 1e999", L"\n*** .setvar USERR1: Requires a real value.\n"},
        {L".setvar INSBASE 1,inf", L"\n*** .setvar INSBASE: Requires a point.\n"},
    };
    for (const auto& c : cases) {
        host::Session session;
        session.feed({c.line});
        EXPECT_EQ(session.run(), 1) << platform::toUtf8(c.line);
        EXPECT_EQ(session.transcript(), c.failure) << platform::toUtf8(c.line);
        // A refused .ucs leaves the world UCS in place.
        EXPECT_TRUE(host::currentUcs().isWorld());
    }
    host::Session session;
    // "1.5e1" reads as 15 and a trailing blank is allowed. .getvar prints a point as three
    // coordinates with four decimals each.
    session.feed({L".ucs origin 1.5e1,2 ", L".setvar INSBASE 1,2,3", L".getvar insbase"});
    EXPECT_EQ(session.run(), 0);
    EXPECT_DOUBLE_EQ(host::currentUcs().origin[0], 15);
    EXPECT_EQ(session.transcript(), L"\nINSBASE = 1.0000,2.0000,3.0000\n");
}

// Reads the README in 4096-byte chunks, then requires each directive's usage text, wrapped in
// backticks, to appear in it. A directive added to Session::directives() without a README entry
// fails here.
TEST(RuntimeSessionTest, TheReadmeListsEveryDirective) {
    std::FILE* file = std::fopen(TAVRIX_SOURCE_DIR "/README.md", "rb");
    ASSERT_NE(file, nullptr);
    std::string readme;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        readme.append(buffer, n);
    std::fclose(file);
    for (const host::Session::DirectiveHelp& d : host::Session::directives())
        EXPECT_NE(readme.find("`" + platform::toUtf8(d.usage) + "`"), std::string::npos) << platform::toUtf8(d.usage);
}

// The counter lambda reads open by reference, so setting it to 2 after feed but before run is the
// count the session sees when Queue ends. In strict mode that leftover is one failure, and
// ".opencount" prints the same count.
TEST(RuntimeSessionTest, StrictModeReportsOpenObjects) {
    host::Session session;
    registerCommands();
    int open = 0;
    session.setOpenObjectCounter([&open] { return open; });
    session.feed({L"Queue", L".opencount"});
    open = 2;
    EXPECT_EQ(session.run(), 1);
    EXPECT_NE(session.transcript().find(L"\n*** 2 object(s) still open after Queue\nOpen objects: 2"),
              std::wstring::npos)
        << platform::toUtf8(session.transcript());
    // With strict mode off, the same leftover objects neither fail runCommand nor raise the
    // failure count above 1.
    session.setStrict(false);
    EXPECT_TRUE(session.runCommand(L"queue"));
    EXPECT_EQ(session.failures(), 1);
}

// Save gets a handler that records the path and succeeds. Png's handler is set to an empty
// function, so ".png" reports "not available yet" and is the only failure.
TEST(RuntimeSessionTest, FileActionsWithoutHandlersFail) {
    host::Session session;
    std::wstring saved;
    session.setFileHandler(host::Session::FileAction::Save, [&saved](const std::wstring& path) {
        saved = path;
        return true;
    });
    session.setFileHandler(host::Session::FileAction::Png, {});
    session.feed({L".save C:\\out\\plan.dwg", L".png plan.png"});
    EXPECT_EQ(session.run(), 1);
    EXPECT_EQ(saved, L"C:\\out\\plan.dwg");
    EXPECT_EQ(session.transcript(), L"\n*** .png: not available yet\n");
}

// Opens layer zero for read and never closes it, leaving exactly one open object in the working
// database.
void leaveLayerOpen() {
    ZcDbObject* layer = nullptr;
    zcdbOpenObject(layer, zcdbHostApplicationServices()->workingDatabase()->layerZero(), ZcDb::kForRead);
}

// No counter is set here, yet the strict check counts the object leaveLayerOpen left open in the
// working drawing.
TEST(RuntimeSessionTest, StrictModeCountsTheWorkingDrawingsOpenObjects) {
    host::Session session;
    ASSERT_NE(zcdbHostApplicationServices()->workingDatabase(), nullptr);
    zcedRegCmds()->addCommand(L"T", L"Leak", L"Leak", 0, leaveLayerOpen);
    session.feed({L"leak"});
    EXPECT_EQ(session.run(), 1);
    EXPECT_EQ(session.transcript(), L"\nCommand: leak\n*** 1 object(s) still open after Leak\n");
    ZcDbObject* layer = nullptr;
    ASSERT_EQ(zcdbOpenObject(layer, zcdbHostApplicationServices()->workingDatabase()->layerZero(), ZcDb::kForRead),
              Zcad::eOk);
    // One close matches the open just above; this second one closes the reader the command left,
    // after which the count is zero.
    layer->close();  // the reader that the command left behind
    layer->close();
    EXPECT_EQ(session.openObjectCount(), 0);
}

// No file handler is set here, unlike the emptied Png handler above, and both actions write
// non-empty files. The old files are removed first so the size checks reflect this run.
TEST(RuntimeSessionTest, PicturesOfTheCurrentSpace) {
    host::Session session;
    const std::string png = testing::TempDir() + "runtime_session.png";
    const std::string svg = testing::TempDir() + "runtime_session.svg";
    std::remove(png.c_str());
    std::remove(svg.c_str());
    EXPECT_TRUE(session.fileAction(host::Session::FileAction::Png, platform::toWindowsPath(png)));
    EXPECT_TRUE(session.fileAction(host::Session::FileAction::Svg, platform::toWindowsPath(svg)));
    EXPECT_TRUE(std::filesystem::file_size(png) > 0);
    EXPECT_TRUE(std::filesystem::file_size(svg) > 0);
    EXPECT_EQ(session.failures(), 0) << platform::toUtf8(session.transcript());
}

// A call with an empty function name returns RTERROR and is not recorded, so only the first call
// appears.
TEST(RuntimeSessionTest, HelpCallsAreRecorded) {
    host::Session session;
    EXPECT_EQ(zcedSetFunHelp(L"C:TavrixReport", L"Z:\\i\\Help.chm", L"report.htm", 0), RTNORM);
    EXPECT_EQ(zcedSetFunHelp(L"", L"x", L"y", 0), RTERROR);
    ASSERT_EQ(session.recordedHelp().size(), 1u);
    EXPECT_EQ(session.recordedHelp()[0], (host::HelpRecord{L"C:TavrixReport", L"Z:\\i\\Help.chm", L"report.htm", 0}));
}

// nextInput reads the lines fed to the session. Whole-line comments are skipped, even when
// indented, and empty lines are kept. A ";" inside a word stays ("a;b"), while " ; y" after a
// blank is cut together with the blank.
TEST(RuntimeSessionTest, InputSourceSkipsCommentLines) {
    host::Session session;
    session.feed({L"; only a comment", L"  ;indented comment", L"a;b", L"", L"x ; y"});
    std::vector<std::wstring> lines;
    std::wstring line;
    while (platform::nextInput(line))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"a;b", L"", L"x"}));
}

}  // namespace
