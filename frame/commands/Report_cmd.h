// Report_cmd: the command "TavrixReport" (the signs report).
#pragma once

#include "frame/commands/Tavrix_cmd.h"
#include "report/SignsReport.h"

/// Counts the selected signs by kind, writes the table of them into the current space and
/// lets the user drag it to its place.
class Report_cmd : public Tavrix_cmd {
public:
    /// The host calls this when the user enters "TavrixReport".
    static void handler();

    /// The common start step, then the user's selection (pick style 0 while selecting):
    /// the base's non-zero result, 180 when nothing was selected, else 0.
    int start() override;
    ZcRxFunctionPtr handlerFunction() override;
    CString globalName() override;

    ZcDbObjectIdArray selection{0, 8};
    ZWTableSignsReport report;
};
