// Report_cmd: the command "TavrixReport".
#include "frame/commands/Report_cmd.h"

#include "cad/SSGet.h"
#include "frame/LanguagePack.h"
#include "report/Position_UserSelector.h"

namespace {

const UINT kPlacementPrompt = 62101;
/// The result of start when the user selected nothing.
const int kNothingSelected = 180;

}  // namespace

void Report_cmd::handler()
{
    Report_cmd command;
    if (command.start() != 0)
        return;
    Report_Items_Factory factory(command.selection);
    command.report.setData(factory.allItems());
    // A failed build ends the command silently; what was written of the table stays.
    if (command.report.draw() != 0)
        return;
    Position_UserSelector placement(loadLangString(kPlacementPrompt));
    placement.add(command.report.table.id);
    placement.run();
}

int Report_cmd::start()
{
    if (int result = Tavrix_cmd::start(); result != 0)
        return result;
    selection = selectObjects(0);
    return selection.isEmpty() ? kNothingSelected : 0;
}

ZcRxFunctionPtr Report_cmd::handlerFunction()
{
    return &Report_cmd::handler;
}

CString Report_cmd::globalName()
{
    return L"TavrixReport";
}
