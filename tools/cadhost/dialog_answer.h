// The scripted user's answers to dialogs and message boxes in host scripts:
//
//   #answer dialog text 1002 750; check 1022; click "Font..."; enter
//   #answer box yes
//
// A dialog answer is actions separated by ";": text ITEM VALUE, click ITEM,
// check ITEM, uncheck ITEM, focus ITEM, enter, escape, help (F1), help ITEM
// (the caption's question mark on a control). An ITEM is a
// control id or a caption in quotes (without its "&"); a VALUE is the rest
// of the action, quoted to keep blanks or a ";". A box answer is a button:
// ok, cancel, abort, retry, ignore, yes, no, try, continue.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win32/dialog.h"

namespace cadhost {

// The actions of a dialog answer. Failure: false, actions untouched, and
// what was expected where in problem.
bool ParseDialogAnswer(std::string_view text, std::vector<standin::DialogAction>& actions, std::string& problem);
// The button id of a box answer; false for a name that is none.
bool ParseMessageBoxAnswer(std::string_view text, int& id);
// The name of a message box button id ("OK", "Cancel", ...).
const char* MessageBoxAnswerName(int id);

}  // namespace cadhost

// Says on standard error which dialogs and message boxes since the counts
// given were not answered (or not wholly) and how they ended; the counts
// move on to the present.
void ReportDialogAndMessageBoxAnswers(std::size_t& dialogsSeen, std::size_t& boxesSeen);

namespace cadhost {

}  // namespace cadhost
