// Application modules: loading through the entry-point protocol, the table of loaded
// modules, unloading, and the dynamic linker service over them.
#include <windows.h>

#include <platform/Modules.h>

#include <cstdio>
#include <list>
#include <memory>
#include <string>

#include "HostSessionState.h"
#include "zcedads.h"
#include "zcrxentry.h"
#include "zcrxsys.h"
#include "zcutads.h"

namespace {

// One entry of the module table. Its address is the application id: loadModule and unloadRecord
// pass the record itself to the entry point, and byAppId compares ids against record addresses.
// Holding records through unique_ptr keeps that address stable while other records come and go.
struct ModuleRecord {
    std::wstring name;
    std::wstring path;
    // Null for records made by addPhantomModule or registerStaticApplication, so unloadRecord
    // calls FreeLibrary only when it is set.
    HMODULE handle = nullptr;
    // Null when no library is loaded, and unloadRecord then treats the unload as accepted without
    // sending a message.
    ZcRxEntryPointFunc entry = nullptr;
    // Starts true, so zcedZrxUnload refuses a loaded module until it calls unlockApplication.
    // addPhantomModule clears it.
    bool locked = true;
    bool mdiAware = false;
    bool phantom = false;  // only listed (pre-seeded), nothing loaded
};

// Built on first use. The list keeps load order, which unloadAllModules walks from the back.
std::list<std::unique_ptr<ModuleRecord>>& table() {
    static std::list<std::unique_ptr<ModuleRecord>> records;
    return records;
}

// Phantom records never match, so they cannot be locked, unlocked or marked MDI-aware, and
// moduleList reports their id as null.
ModuleRecord* byAppId(void* appId) {
    for (const auto& record : table())
        if (record.get() == appId && !record->phantom)
            return record.get();
    return nullptr;
}

/// A module by file name or by the path it was loaded from, without regard to case.
ModuleRecord* byName(std::wstring_view nameOrPath) {
    // Returns the first record in load order that matches either way. Phantom records are
    // included, so a name added with .listed also blocks loading a file of that name.
    const std::wstring name = host::detail::fileNamePart(nameOrPath);
    for (const auto& record : table())
        if (host::detail::equalsNoCase(record->path, nameOrPath) ||
            host::detail::equalsNoCase(host::detail::fileNamePart(record->name), name))
            return record.get();
    return nullptr;
}

// Messages for the command line are written only when print is set. zcedZrxLoad and zcedZrxUnload
// pass true; the linker methods pass their own flag or false.
void say(bool print, const std::wstring& text) {
    if (print)
        host::detail::writeOutput(text);
}

// Destroys the record, so the pointer must not be used afterwards.
void removeRecord(ModuleRecord* record) {
    table().remove_if([record](const auto& r) { return r.get() == record; });
}

// The steps run in a fixed order: reject an empty path, refuse a name already in the table, load
// the library, require zcrxEntryPoint, check the API version, add the record, and only then send
// kInitAppMsg. Every failure returns RTERROR, and every failure after LoadLibraryW frees the
// library again.
int loadModule(const ZTCHAR* path, bool print) {
    if (!path || !*path)
        return RTERROR;
    const std::wstring name = host::detail::fileNamePart(path);
    const std::wstring unable = L"\nUnable to load " + name + L" file.";
    // Only the file name is compared here, so the same file name loaded from another folder is
    // refused too.
    if (byName(name)) {
        say(print, L"\n" + name + L" is already loaded.");
        return RTERROR;
    }
    HMODULE handle = LoadLibraryW(path);
    if (!handle) {
        // A file that is there but does not load (a missing symbol, say) deserves the
        // loader's reason; it goes to the error stream, not to the command line.
        if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES)
            std::fprintf(stderr, "zcedZrxLoad: %s\n", platform::lastModuleError().c_str());
        say(print, unable);
        return RTERROR;
    }
    // A library without zcrxGetApiVersion is not rejected outright; it reads as version 0 in the
    // comparison below.
    auto version =
        reinterpret_cast<ZcRxGetApiVersionFunc>(reinterpret_cast<void*>(GetProcAddress(handle, "zcrxGetApiVersion")));
    auto entry =
        reinterpret_cast<ZcRxEntryPointFunc>(reinterpret_cast<void*>(GetProcAddress(handle, "zcrxEntryPoint")));
    if (!entry) {
        say(print, L"\n" + name + L" is not an application module (no zcrxEntryPoint)." + unable);
        FreeLibrary(handle);
        return RTERROR;
    }
    const int found = version ? version() : 0;
    if (found != ZCRX_API_VERSION) {
        say(print, L"\n" + name + L" was built for API version " + std::to_wstring(found) + L"; this host requires " +
                       std::to_wstring(ZCRX_API_VERSION) + L"." + unable);
        FreeLibrary(handle);
        return RTERROR;
    }
    // The record is in the table before the init message is sent. That lets the module call
    // lockApplication, unlockApplication or registerAppMDIAware with its id while it initialises,
    // because byAppId can already find it.
    auto record = std::make_unique<ModuleRecord>();
    record->name = name;
    record->path = path;
    record->handle = handle;
    record->entry = entry;
    ModuleRecord* raw = record.get();
    table().push_back(std::move(record));
    // If the module refuses, its record is removed before the library is freed, so no entry is
    // left pointing into unloaded code.
    if (entry(ZcRx::kInitAppMsg, raw) != ZcRx::kRetOK) {
        say(print, L"\n" + name + L" refused to initialise." + unable);
        removeRecord(raw);
        FreeLibrary(handle);
        return RTERROR;
    }
    return RTNORM;
}

/// Sends the unload message and frees the library. force: the host is quitting, so locks
/// and refusals do not keep the module.
int unloadRecord(ModuleRecord* record, bool force, bool print) {
    const std::wstring name = record->name;
    // A phantom record has no library and no entry point, so it is simply dropped, whatever force
    // says.
    if (record->phantom) {
        removeRecord(record);
        return RTNORM;
    }
    if (record->locked && !force) {
        say(print, L"\nUnable to unload " + name + L": the application is locked.");
        return RTERROR;
    }
    // An application registered without a library has no entry point to tell.
    const ZcRx::AppRetCode rc = record->entry ? record->entry(ZcRx::kUnloadAppMsg, record) : ZcRx::kRetOK;
    // With force set, a refusal is ignored and the module is freed anyway.
    if (rc != ZcRx::kRetOK && !force) {
        say(print, L"\nUnable to unload " + name + L": the application refused.");
        return RTERROR;
    }
    // The handle is read first because removeRecord destroys the record.
    HMODULE handle = record->handle;
    removeRecord(record);
    if (handle)
        FreeLibrary(handle);
    return RTNORM;
}

}  // namespace

namespace host::detail {

// A snapshot in load order. Phantom records get a null app id, matching byAppId, which never
// returns them.
std::vector<ModuleInfo> moduleList() {
    std::vector<ModuleInfo> list;
    for (const auto& r : table())
        list.push_back({r->name, r->path, r->phantom ? nullptr : r.get(), r->locked, r->mdiAware});
    return list;
}

// Nothing is checked for duplicates, so listing the same name twice adds two records.
void addPhantomModule(const std::wstring& name) {
    auto record = std::make_unique<ModuleRecord>();
    record->name = name;
    record->phantom = true;
    record->locked = false;
    table().push_back(std::move(record));
}

// The returned record address is the application id. The record has no handle and no entry point,
// and it starts locked like any loaded module.
void* registerStaticApplication(const std::wstring& name) {
    auto record = std::make_unique<ModuleRecord>();
    record->name = name;
    ModuleRecord* raw = record.get();
    table().push_back(std::move(record));
    return raw;
}

// Because force is true, every call to unloadRecord removes the record it is given.
void unloadAllModules() {
    // Newest first; a module's unload handler may unload others, so look again each time.
    while (!table().empty())
        unloadRecord(table().back().get(), true, false);
}

// Clearing the table means unloading everything, with force.
void clearModuleTable() { unloadAllModules(); }

}  // namespace host::detail

// Prints its messages on the command line.
int zcedZrxLoad(const ZTCHAR* path) { return loadModule(path, true); }

// Finds the module by file name or path, case-insensitively. This unload respects the lock and the
// module's refusal.
int zcedZrxUnload(const ZTCHAR* name) {
    if (!name || !*name)
        return RTERROR;
    ModuleRecord* record = byName(name);
    if (!record) {
        host::detail::writeOutput(L"\nUnable to unload " + host::detail::fileNamePart(name) + L": not loaded.");
        return RTERROR;
    }
    return unloadRecord(record, false, true);
}

// Builds one RTSTR node per record in load order, phantoms and static applications included. It
// returns null when the table is empty.
resbuf* zcedZrxLoaded() {
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    for (const auto& record : table()) {
        resbuf* rb = zcutNewRb(RTSTR);
        rb->resval.rstring = zcutNewBuffer(record->name.c_str());
        (tail ? tail->rbnext : head) = rb;
        tail = rb;
    }
    return head;
}

// ---------------------------------------------------------------------------------------
// The dynamic linker service.

ZCRX_DEFINE_MEMBERS(ZcRxDynamicLinker, ZcRxObject)

bool ZcRxDynamicLinker::unlockApplication(void* appId) const {
    // Returns false for an unknown id or a phantom id.
    ModuleRecord* record = byAppId(appId);
    if (!record)
        return false;
    record->locked = false;
    return true;
}

bool ZcRxDynamicLinker::lockApplication(void* appId) const {
    ModuleRecord* record = byAppId(appId);
    if (!record)
        return false;
    record->locked = true;
    return true;
}

// Looks the module up by name rather than by app id. Phantom records are created unlocked, so they
// report false.
bool ZcRxDynamicLinker::isApplicationLocked(const ZTCHAR* moduleName) const {
    if (!moduleName)
        return false;
    const ModuleRecord* record = byName(moduleName);
    return record && record->locked;
}

bool ZcRxDynamicLinker::registerAppMDIAware(void* appId) const {
    ModuleRecord* record = byAppId(appId);
    if (!record)
        return false;
    record->mdiAware = true;
    return true;
}

bool ZcRxDynamicLinker::registerAppNotMDIAware(void* appId) const {
    ModuleRecord* record = byAppId(appId);
    if (!record)
        return false;
    record->mdiAware = false;
    return true;
}

// The third argument is ignored. The result is true only when loading and initialisation both
// succeed.
bool ZcRxDynamicLinker::loadModule(const ZTCHAR* fileName, bool printIt, bool) {
    return ::loadModule(fileName, printIt) == RTNORM;
}

// Never forces and never prints, so a locked or refusing module stays loaded and the call returns
// false.
bool ZcRxDynamicLinker::unloadModule(const ZTCHAR* fileName, bool) {
    ModuleRecord* record = fileName ? byName(fileName) : nullptr;
    return record && unloadRecord(record, false, false) == RTNORM;
}

namespace {

// Looked up in the system registry on every call. zcrxSysRegistry installs the linker when the
// registry is first created.
ZcRxDynamicLinker* linker() { return ZcRxDynamicLinker::cast(zcrxSysRegistry()->at(ZCRX_DYNAMIC_LINKER)); }

}  // namespace

// Each wrapper returns false when the registry holds no dynamic linker.
bool zcrxRegisterAppMDIAware(void* appId) { return linker() && linker()->registerAppMDIAware(appId); }
bool zcrxRegisterAppNotMDIAware(void* appId) { return linker() && linker()->registerAppNotMDIAware(appId); }
bool zcrxUnlockApplication(void* appId) { return linker() && linker()->unlockApplication(appId); }
bool zcrxLockApplication(void* appId) { return linker() && linker()->lockApplication(appId); }
bool zcrxApplicationIsLocked(const ZTCHAR* moduleName) { return linker() && linker()->isApplicationLocked(moduleName); }
