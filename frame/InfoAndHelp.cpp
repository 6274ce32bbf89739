// The version banner and the manual command.
#include "frame/InfoAndHelp.h"

#include "frame/LanguagePack.h"
#include "frame/Printer.h"
#include "frame/TavrixApp.h"
#include "langpack/resource.h"

namespace {
// Joined between the version and the build date, so the banner reads
// productName_vVERSION.0.01_(date).
const wchar_t kBannerMiddle[] = L".0.01_(";
const wchar_t kNotice[] = L"Copyright (c) VORANT. All rights reserved.";
const wchar_t kWebAddress[] = L"https://vorant.example/tavrix";
// The product name as the language pack spells it: the fourth piece of the banner.
const UINT kProductNameText = IDS_TAVRIX;
}  // namespace

CString tavrixBuildDate()
{
    // __DATE__ is the date the file was compiled, fixed at build time; the empty wide literal
    // before it makes the joined literal wide.
    return CString(L"" __DATE__);
}

void showInfo()
{
    // Constructing the app descriptor fills its static members on first use, which supply
    // productName, version and installDir.
    TavrixApp app;
    ZWPrinter().print(L"\n" + app.productName + L"_v" + app.version + kBannerMiddle + tavrixBuildDate() + L")");
    ZWPrinter().print(CString(L"\n") + kNotice);
    ZWPrinter().print(L"\n");
    ZWPrinter().print(loadLangString(kProductNameText));
    ZWPrinter().print(CString(L"\n") + kWebAddress);
}

void showHelp()
{
    TavrixApp app;
    const CString manualName = app.productName + L".pdf";
    const CString manualPath = app.installDir + L"\\" + manualName;

    // FindFile here only tests that the manual exists, so the finder is closed at once.
    CFileFind finder;
    const BOOL found = finder.FindFile(manualPath);
    finder.Close();

    // Explorer gets the bare file name with installDir as its working folder; a missing manual
    // prints the full path instead.
    if (found)
        ShellExecuteW(nullptr, L"open", L"explorer.exe", manualName, app.installDir, 0);
    else
        ZWPrinter().print(manualPath + L" missing !");
}
