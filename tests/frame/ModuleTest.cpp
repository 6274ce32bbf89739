// The plug-in module as the host drives it: start-up, the banner, the six commands, the
// manual command and unload.
#include <gtest/gtest.h>

#include "zcadsapi.h"

#include "FrameTestSupport.h"
#include "frame/InfoAndHelp.h"
#include "host/Session.h"
#include "platform/Session.h"

using frametest::FrameTest;
using frametest::inFreshProcess;
namespace fs = std::filesystem;

namespace {

// The six names the module registers in group "Tavrix", checked both at registration and after
// unload.
const wchar_t* const kCommands[] = {
    L"Tavrix", L"TavrixDrogaEwakuacyjna", L"TavrixReport", L"TavrixJestesTu", L"TavrixInfo", L"TavrixHelp"};

std::wstring banner(const std::wstring& fourthPiece)
{
    return L"\nTavrix_v2023.0.01_(" + tavrixBuildDate().str() + L")" + L"\nCopyright (c) VORANT. All rights reserved." +
           L"\n" + fourthPiece + L"\nhttps://vorant.example/tavrix";
}

// Converts a wide text for gtest failure messages.
std::string utf8(const std::wstring& text)
{
    return platform::toUtf8(text);
}

class ModuleTest : public FrameTest {
protected:
    // The installation C:\P holds the plug-in, its pack and (when asked) the manual.
    void install(bool withPack, bool withManual)
    {
        // The installation key points at C:\P, so the module finds its folder, pack and manual
        // there.
        writeInstallKey(L"C:\\P");
        copyModules(driveC() / "P", withPack);
        if (withManual)
            touch(driveC() / "P" / "Tavrix.pdf", "%PDF-1.4\n");
    }
    // Everything the command line showed for one command.
    static std::wstring run(host::Session& session, const wchar_t* command)
    {
        // Clearing first keeps only this command's echo and output. A failed run is reported, but
        // its transcript is still returned.
        session.clearTranscript();
        EXPECT_TRUE(session.runCommand(command)) << utf8(command);
        return session.transcript();
    }
};

TEST_F(ModuleTest, BuildDateHasTheCompilersForm)
{
    // The build date has the form of the compiler's __DATE__: a three-letter month, a day padded
    // with a space, and a four-digit year.
    EXPECT_TRUE(testing::internal::RE::FullMatch(utf8(tavrixBuildDate().str()),
                                                 "[A-Z][a-z][a-z] [ 123][0-9] [0-9][0-9][0-9][0-9]"))
        << utf8(tavrixBuildDate().str());
}

TEST_F(ModuleTest, StartUpPrintsTheBannerThatTavrixInfoRepeats)
{
    install(true, false);
    inFreshProcess([&] {
        host::Session session;
        ASSERT_TRUE(session.loadModule(L"C:\\P\\Tavrix.zrx"));
        EXPECT_NE(session.transcript().find(banner(L"Tavrix")), std::wstring::npos) << utf8(session.transcript());
        EXPECT_EQ(run(session, L"TavrixInfo"), L"\nCommand: TavrixInfo" + banner(L"Tavrix"));
        // Command lookup ignores case, while the echo keeps the name as typed.
        EXPECT_EQ(run(session, L"tavrixinfo"), L"\nCommand: tavrixinfo" + banner(L"Tavrix"));
    });
}

TEST_F(ModuleTest, BannerWithoutThePackSaysSoUntilThePackIsBack)
{
    install(false, false);
    inFreshProcess([&] {
        host::Session session;
        ASSERT_TRUE(session.loadModule(L"C:\\P\\Tavrix.zrx"));
        EXPECT_NE(session.transcript().find(banner(L"failed to load resource")), std::wstring::npos)
            << utf8(session.transcript());
        EXPECT_EQ(run(session, L"TavrixInfo"), L"\nCommand: TavrixInfo" + banner(L"failed to load resource"));
        // After the pack is copied into the folder, the next TavrixInfo shows "Tavrix". The pack
        // is therefore tried again on each info, not only at start-up.
        fs::copy_file(frametest::builtPack(), driveC() / "P" / "TavrixLP.dll");
        EXPECT_EQ(run(session, L"TavrixInfo"), L"\nCommand: TavrixInfo" + banner(L"Tavrix"));
    });
}

TEST_F(ModuleTest, RegistersSixCommandsInItsGroupAndRemovesThemAtUnload)
{
    install(true, false);
    inFreshProcess([&] {
        host::Session session;
        ASSERT_TRUE(session.loadModule(L"C:\\P\\Tavrix.zrx"));
        ZcEdCommandStack* stack = zcedRegCmds();
        EXPECT_EQ(stack->numCommands(L"Tavrix"), 6);
        for (const wchar_t* name : kCommands) {
            ZcEdCommand* global = stack->lookupGlobalCmd(name);
            ASSERT_NE(global, nullptr) << utf8(name);
            // The local and global lookups must return the same command object, with the flags,
            // function code and empty UI context and resource handle checked below.
            EXPECT_EQ(stack->lookupLocalCmd(name), global) << utf8(name);
            EXPECT_STREQ(global->groupName(), L"Tavrix");
            EXPECT_STREQ(global->localName(), name);
            EXPECT_EQ(global->commandFlags(), 1);
            EXPECT_EQ(global->functionCode(), -1);
            EXPECT_EQ(global->UIContext(), nullptr);
            EXPECT_EQ(global->resourceHandle(), nullptr);
        }
        // The class commands run their bodies: each asks its first question and ends on the
        // cancel that input running out gives.
        const std::wstring startPrompt = L"\n\nSpecify start point or one of options[Size/Color]:*Cancel*";
        // The only input is the command name, so each command's first prompt ends in the cancel
        // that the host gives when input runs out.
        EXPECT_EQ(run(session, L"TavrixReport"), L"\nCommand: TavrixReport\nSelect objects: *Cancel*");
        EXPECT_EQ(run(session, L"TavrixDrogaEwakuacyjna"), L"\nCommand: TavrixDrogaEwakuacyjna" + startPrompt);
        EXPECT_EQ(run(session, L"TavrixJestesTu"), L"\nCommand: TavrixJestesTu" + startPrompt);

        bool found = false;
        for (const host::ModuleInfo& module : session.modules()) {
            if (module.name != L"Tavrix.zrx")
                continue;
            found = true;
            // Loading leaves the module unlocked and marked MDI-aware.
            EXPECT_FALSE(module.locked) << "start-up unlocks the application";
            EXPECT_TRUE(module.mdiAware);
        }
        EXPECT_TRUE(found);

        ASSERT_TRUE(session.unloadModule(L"Tavrix.zrx"));
        for (const wchar_t* name : kCommands) {
            EXPECT_EQ(stack->lookupGlobalCmd(name), nullptr) << utf8(name);
            EXPECT_EQ(stack->lookupLocalCmd(name), nullptr) << utf8(name);
        }
        EXPECT_EQ(stack->numCommands(L"Tavrix"), 0);
        // Once the module is unloaded, none of its commands remain and running one fails.
        EXPECT_FALSE(session.runCommand(L"TavrixInfo"));
    });
}

TEST_F(ModuleTest, EntryPointAnswersZeroAndStatesTheApiVersion)
{
    install(true, false);
    inFreshProcess([&] {
        host::Session session;
        ASSERT_TRUE(session.loadModule(L"C:\\P\\Tavrix.zrx")) << "the host refuses anything but 0";
        HMODULE module = GetModuleHandleW(L"Tavrix.zrx");
        ASSERT_NE(module, nullptr);
        // The addresses of the two exported functions are taken straight from the loaded module,
        // so they can be called outside the host's loader.
        auto entry = reinterpret_cast<ZcRxEntryPointFunc>(
            reinterpret_cast<void (*)()>(GetProcAddress(module, "zcrxEntryPoint")));
        auto apiVersion = reinterpret_cast<ZcRxGetApiVersionFunc>(
            reinterpret_cast<void (*)()>(GetProcAddress(module, "zcrxGetApiVersion")));
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(apiVersion, nullptr);
        EXPECT_EQ(apiVersion(), 132448346);
        session.clearTranscript();
        // These messages all answer kRetOK without printing anything. The commands stay
        // registered, so none of these messages unregisters them.
        for (ZcRx::AppMsgCode msg : {ZcRx::kEndMsg, ZcRx::kNullMsg, ZcRx::kLoadDwgMsg, ZcRx::kQuitMsg})
            EXPECT_EQ(entry(msg, nullptr), ZcRx::kRetOK) << msg;
        EXPECT_EQ(session.transcript(), L"") << "other messages are ignored";
        EXPECT_EQ(zcedRegCmds()->numCommands(L"Tavrix"), 6);
        EXPECT_TRUE(session.unloadModule(L"Tavrix.zrx")) << "the host refuses anything but 0";
    });
}

TEST_F(ModuleTest, TavrixHelpOpensThePresentManualThroughTheShell)
{
    install(true, true);
    inFreshProcess([&] {
        host::Session session;
        ASSERT_TRUE(session.loadModule(L"C:\\P\\Tavrix.zrx"));
        // With the manual present, TavrixHelp asks the shell to open explorer.exe with the file
        // name as its parameter, the installation folder as its directory, and show flag 0.
        EXPECT_EQ(run(session, L"TavrixHelp"),
                  L"\nCommand: TavrixHelp\n[ShellExecute] verb=\"open\" file=\"explorer.exe\" "
                  L"parameters=\"Tavrix.pdf\" directory=\"C:\\P\" show=0\n");
    });
}

TEST_F(ModuleTest, TavrixHelpNamesTheMissingManual)
{
    install(true, false);
    inFreshProcess([&] {
        host::Session session;
        ASSERT_TRUE(session.loadModule(L"C:\\P\\Tavrix.zrx"));
        // Without the manual, the message names its full expected path.
        EXPECT_EQ(run(session, L"TavrixHelp"), L"\nCommand: TavrixHelp\nC:\\P\\Tavrix.pdf missing !");
    });
}

TEST_F(ModuleTest, WithoutTheInstallationKeyStartUpIsQuietAndTheManualIsMissing)
{
    copyModules(driveC() / "P", true);
    // An empty hive has no installation key: loading shows no message box, and the installation
    // path is empty. That empty path leaves "\Tavrix.pdf" as the manual's path.
    writeHive("");
    inFreshProcess([&] {
        host::Session session;
        ASSERT_TRUE(session.loadModule(L"C:\\P\\Tavrix.zrx"));
        EXPECT_EQ(session.transcript().find(L"[MessageBox]"), std::wstring::npos) << utf8(session.transcript());
        EXPECT_EQ(run(session, L"TavrixHelp"), L"\nCommand: TavrixHelp\n\\Tavrix.pdf missing !");
    });
}

}  // namespace
