// SignsLibrary_cmd: the command "Tavrix".
#include "frame/commands/SignsLibrary_cmd.h"

#include "frame/CommandHelp.h"
#include "frame/TavrixApp.h"
#include "library/Tavrix_sign_dlg.h"

void SignsLibrary_cmd::handler()
{
    SignsLibrary_cmd command;
    if (command.Tavrix_cmd::start() != 0)
        return;
    // Constructing the app descriptor fills signsDir on first use in the process.
    TavrixApp app;
    Tavrix_sign_dlg dialog(theCommandHelp.helpFile);
    dialog.setLibraryRoot(app.signsDir);
    // DoModal returns only when the user closes the dialog, so the handler waits for the whole
    // library session.
    dialog.DoModal();
}

ZcRxFunctionPtr SignsLibrary_cmd::handlerFunction()
{
    return &SignsLibrary_cmd::handler;
}

CString SignsLibrary_cmd::globalName()
{
    return L"Tavrix";
}
