// The companion module loader: native module through the host, support files through the
// host's script queue.
#include "frame/Utilpack.h"

#include "zcedads.h"
#include "zcutads.h"

#include "frame/Printer.h"
#include "frame/RegistryKey.h"
#include "support/UI_Path.h"

namespace {
const wchar_t kNativeModule[] = L"Utilpack.zrx";
const wchar_t kScriptFile[] = L"Colors.zelx";
const wchar_t kManagedLibrary[] = L"Utilpack.dll";
const wchar_t kFailed[] = L" failed ! ";
}  // namespace

// Returns whether the native module was already listed before this call, not whether loading
// succeeded; the support files are queued either way.
bool UtilpackApp::load()
{
    const bool listed = isLoaded();
    if (!listed) {
        const CString path = installDir() + L"\\" + kNativeModule;
        ZWPrinter().print(path);
        zcedZrxLoad(path);
    }
    loadSupportFiles();
    return listed;
}

void UtilpackApp::loadSupportFiles()
{
    loadColors();
    netloadDll();
}

void UtilpackApp::netloadDll()
{
    if (isNetModuleLoaded())
        return;
    // isNetModuleLoaded always returns false, so this netload expression is queued on every call
    // once the file is found.
    queueForFile(kManagedLibrary, L"(command \"_netload\" \"", L"\")");
}

void UtilpackApp::loadColors()
{
    queueForFile(kScriptFile, L"(load \"", L"\")");
}

// The expression is the prefix, the full path and the suffix, e.g. (load "<installDir>\file");
// nothing is queued when the host cannot find the file.
void UtilpackApp::queueForFile(const wchar_t* fileName, const wchar_t* prefix, const wchar_t* suffix)
{
    const CString file = installDir() + L"\\" + fileName;
    const UI_Path path(file);
    ZTCHAR found[MAX_PATH] = {};
    if (zcedFindFile(path.path, found, MAX_PATH) != RTNORM)
        return;
    const CString expression = prefix + path.path + suffix;
    try {
        zds_queueexpr(expression);
    } catch (...) {
        ZWPrinter().print(expression + kFailed);
    }
}

bool UtilpackApp::isNetModuleLoaded()
{
    return false;
}

bool UtilpackApp::isLoaded()
{
    resbuf* modules = zcedZrxLoaded();
    bool found = false;
    // The loop stops at the first match; the name comparison ignores case, so a listing in upper
    // case still counts.
    for (const resbuf* rb = modules; rb && !found; rb = rb->rbnext) {
        if (rb->restype == RTSTR && rb->resval.rstring)
            found = CString(rb->resval.rstring).CollateNoCase(kNativeModule) == 0;
    }
    // The list comes from the host and is released here whether or not a match was found.
    if (modules)
        zcutRelRb(modules);
    return found;
}

CString UtilpackApp::productName()
{
    return L"Utilpack";
}

CString UtilpackApp::version()
{
    return L"2022";
}

CString UtilpackApp::installDir()
{
    // The key path is built from productName() and version(); a missing key or value gives an
    // empty folder.
    return readRegistryString(L"SOFTWARE\\VORANT\\" + productName() + L"\\" + version(), L"Path", HKEY_LOCAL_MACHINE);
}

UtilpackApp::~UtilpackApp() = default;

// Gives the other version text; installDir joins version() into the registry key path it reads.
CString Utilpack2023App::version()
{
    return L"2023";
}
