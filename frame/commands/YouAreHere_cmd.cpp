// YouAreHere_cmd: the command "TavrixJestesTu".
#include "frame/commands/YouAreHere_cmd.h"

#include "tools/BHP_YouAreHere.h"

void YouAreHere_cmd::handler()
{
    YouAreHere_cmd command;
    // Naming Tavrix_cmd::start runs the base's version without virtual dispatch; a non-zero result
    // skips execute.
    if (command.Tavrix_cmd::start() != 0)
        return;
    command.execute();
}

void YouAreHere_cmd::execute()
{
    BHP_YouAreHere mark;
    mark.run();
}

ZcRxFunctionPtr YouAreHere_cmd::handlerFunction()
{
    return &YouAreHere_cmd::handler;
}

CString YouAreHere_cmd::globalName()
{
    return L"TavrixJestesTu";
}
