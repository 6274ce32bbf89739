// BHP_EscapeWay_cmd: the command "TavrixDrogaEwakuacyjna".
#include "frame/commands/BHP_EscapeWay_cmd.h"

#include "tools/BHP_EscapeWay.h"

void BHP_EscapeWay_cmd::handler()
{
    BHP_EscapeWay_cmd command;
    // The qualified call runs the base's start without virtual dispatch; any non-zero result ends
    // the command before the route tool runs.
    if (command.Tavrix_cmd::start() != 0)
        return;
    BHP_EscapeWay route;
    route.run();
}

ZcRxFunctionPtr BHP_EscapeWay_cmd::handlerFunction()
{
    return &BHP_EscapeWay_cmd::handler;
}

CString BHP_EscapeWay_cmd::globalName()
{
    return L"TavrixDrogaEwakuacyjna";
}
