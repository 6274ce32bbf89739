// ZWUserInput: the prompt text of a question.
#include "tools/ZWUserInput.h"

CString ZWUserInput::promptText() const { return L"\n" + prompt; }

ZWUserInput::~ZWUserInput() = default;
