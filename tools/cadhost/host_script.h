// Host scripts: what a user does and looks at, one step a line, read whole
// before anything runs.
//
//   #open examples/site-plan.dxf     open a drawing and make it current
//   #arxload Vistamere.16.arx        load a module through the dynamic linker
//   #arxunload Vistamere.16.arx      unload it
//   #wait 600                        advance the virtual clock by 600 ms
//   #move 400 300                    the cursor to a screen pixel
//   #at 10.5 3                       the cursor to the pixel showing a world point
//   #down CTRL / #up CTRL / #key F1  a key pressed, released, or both
//   #repeat CTRL 5                   five auto-repeat presses of a held key
//   #click [left|right|middle]       a button pressed and released at the cursor
//   #dblclick [left|right|middle]    down, up, down, up within the double-click time
//   #wheel -2                        two notches towards the user
//   #zoom extents                    or #zoom window X1 Y1 X2 Y2 (world points)
//   #popup                           prints the popup's state, rectangle and text
//   #screen                          prints the screen and window rectangles
//   #reg HKEY_CURRENT_USER\Software  prints the key and everything below it
//   #regimport settings.reg          imports a .reg file whole, or nothing of it
//   #answer Arial, 12, bold          answers the next question (see below)
//   #answer dialog click 1016        answers the next dialog (dialog_answer.h)
//   #answer box yes                  answers the next message box
//   #answer menu &Enabled            answers the next menu (menu_answer.h)
//   #close                           closes the current drawing
//   #document 2                      makes the second open drawing current
//   #echo Now the arcs               prints the text
//   #com create app Vistamere.Application   drives an automation object
//                                    (automation_step.h)
//   ; a comment
//   anything else                    typed at the command line
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win32/dialog.h"
#include "win32/gdi.h"
#include "win32/input.h"
#include "win32/menu.h"
#include "win32/win32_types.h"

namespace cadhost {

struct ComStep;  // automation_step.h

enum class StepKind {
  kOpen,
  kArxload,
  kArxunload,
  kWait,
  kType,
  kMove,
  kAt,
  kDown,
  kUp,
  kKey,
  kRepeat,
  kClick,
  kDoubleClick,
  kWheel,
  kZoomExtents,
  kZoomWindow,
  kPopup,
  kScreen,
  kReg,
  kRegImport,
  kAnswer,
  kClose,
  kDocument,
  kEcho,
  kCom,
};

struct ScriptStep {
  StepKind kind = StepKind::kType;
  // "script.txt:12: ", the prefix of every message about this step.
  std::string where;
  // The file (#open, #arxload, #arxunload, #regimport), the registry key
  // (#reg), the key's name (#down, #up, #key, #repeat) or the typed line.
  std::string text;
  // Screen pixel (#move), milliseconds (#wait), notches (#wheel) or
  // repetitions (#repeat) in pixel[0].
  int pixel[2] = {0, 0};
  // World points: #at in world[0..1], #zoom window in world[0..3].
  double world[4] = {0.0, 0.0, 0.0, 0.0};
  UINT virtualKey = 0;
  standin::MouseButton button = standin::MouseButton::kLeft;
  // #com: what the automation client does.
  std::shared_ptr<const ComStep> com;
  // #answer: the font the next font dialog is confirmed with, or cancel.
  // (The font dialog is the one question the host's platform asks.)
  bool answerCancel = false;
  LOGFONTA answerFont{};
  // #answer dialog ... / #answer box ... / #answer menu ...: the next
  // dialog's actions, the next message box's button, or the answer to the
  // next menu shown (menu_answer.h).
  enum class AnswerKind { kFont, kDialog, kMessageBox, kMenu };
  AnswerKind answerKind = AnswerKind::kFont;
  std::vector<standin::DialogAction> dialogActions;
  int boxAnswer = 0;
  standin::MenuAnswer menuAnswer;
};

// Reads script text; `name` is what messages call the file. Success: true
// with every step in `steps`. Failure: false, `steps` untouched, and a
// message naming the file, the line and the bad text in `error`.
bool ParseHostScript(std::string_view text, const std::string& name, std::vector<ScriptStep>& steps,
                     std::string& error);
// One line as the user typed it (standard input): `where` prefixes the
// messages. Success: true, with the step in `step`, or `step` empty for a
// comment. An empty line is Enter at the command line. Failure: false and
// the problem in `error`.
bool ParseHostLine(std::string_view line, const std::string& where, std::optional<ScriptStep>& step,
                   std::string& error);
// As ParseHostScript on the file's contents; an unreadable file is an error.
bool ReadHostScript(const std::string& path, std::vector<ScriptStep>& steps, std::string& error);

// The virtual key a script names (CTRL, SHIFT, ALT, ESC, ENTER, TAB, SPACE,
// BACKSPACE, DELETE, F1..F12, LEFT, RIGHT, UP, DOWN, a letter or a digit;
// case ignored). 0 for a name it does not know.
UINT VirtualKeyFromName(std::string_view name);

}  // namespace cadhost
