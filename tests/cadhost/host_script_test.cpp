// Reading host scripts: every step with its arguments, and the messages a
// mistyped step gets, naming the file and the line.
#include "host_script.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cadhost {
namespace {

struct StepRow {
  const char* name;
  const char* line;
  StepKind kind;
  const char* text;
  int first, second;
  double world[4];
  UINT key;
  standin::MouseButton button;
};

using standin::MouseButton;

const StepRow kStepRows[] = {
    {"typed line, kept as typed",
     "  LINE 0,0 10,10  ",
     StepKind::kType,
     "LINE 0,0 10,10",
     0,
     0,
     {},
     0,
     MouseButton::kLeft},
    {"a file may hold spaces",
     "#open my drawings/plan a.dxf",
     StepKind::kOpen,
     "my drawings/plan a.dxf",
     0,
     0,
     {},
     0,
     MouseButton::kLeft},
    {"module",
     "#arxload Vistamere.16.arx",
     StepKind::kArxload,
     "Vistamere.16.arx",
     0,
     0,
     {},
     0,
     MouseButton::kLeft},
    {"unload",
     "#arxunload Vistamere.16.arx",
     StepKind::kArxunload,
     "Vistamere.16.arx",
     0,
     0,
     {},
     0,
     MouseButton::kLeft},
    {"wait: zero is allowed", "#wait 0", StepKind::kWait, "", 0, 0, {}, 0, MouseButton::kLeft},
    {"wait: a day, the longest",
     "#wait 86400000",
     StepKind::kWait,
     "",
     86400000,
     0,
     {},
     0,
     MouseButton::kLeft},
    {"move: negative pixels are the window system's to clamp",
     "#move -3 2000",
     StepKind::kMove,
     "",
     -3,
     2000,
     {},
     0,
     MouseButton::kLeft},
    {"at: reals in any form",
     "#at -1.5e1 3",
     StepKind::kAt,
     "",
     0,
     0,
     {-15, 3, 0, 0},
     0,
     MouseButton::kLeft},
    {"key names ignore case",
     "#down ctrl",
     StepKind::kDown,
     "CTRL",
     0,
     0,
     {},
     VK_CONTROL,
     MouseButton::kLeft},
    {"up", "#up Shift", StepKind::kUp, "SHIFT", 0, 0, {}, VK_SHIFT, MouseButton::kLeft},
    {"function key", "#key F1", StepKind::kKey, "F1", 0, 0, {}, VK_F1, MouseButton::kLeft},
    {"last function key", "#key f12", StepKind::kKey, "F12", 0, 0, {}, VK_F12, MouseButton::kLeft},
    {"a letter is its own virtual key",
     "#key p",
     StepKind::kKey,
     "P",
     0,
     0,
     {},
     'P',
     MouseButton::kLeft},
    {"a digit", "#key 7", StepKind::kKey, "7", 0, 0, {}, '7', MouseButton::kLeft},
    {"escape", "#key ESC", StepKind::kKey, "ESC", 0, 0, {}, VK_ESCAPE, MouseButton::kLeft},
    {"enter", "#key enter", StepKind::kKey, "ENTER", 0, 0, {}, VK_RETURN, MouseButton::kLeft},
    {"repeat",
     "#repeat CTRL 5",
     StepKind::kRepeat,
     "CTRL",
     5,
     0,
     {},
     VK_CONTROL,
     MouseButton::kLeft},
    {"click: left unless named", "#click", StepKind::kClick, "", 0, 0, {}, 0, MouseButton::kLeft},
    {"click right", "#click right", StepKind::kClick, "", 0, 0, {}, 0, MouseButton::kRight},
    {"click middle", "#click MIDDLE", StepKind::kClick, "", 0, 0, {}, 0, MouseButton::kMiddle},
    {"double click", "#dblclick", StepKind::kDoubleClick, "", 0, 0, {}, 0, MouseButton::kLeft},
    {"wheel towards the user", "#wheel -2", StepKind::kWheel, "", -2, 0, {}, 0, MouseButton::kLeft},
    {"zoom extents", "#zoom extents", StepKind::kZoomExtents, "", 0, 0, {}, 0, MouseButton::kLeft},
    {"zoom window, corners in any order",
     "#zoom window 10 8 -2 0.5",
     StepKind::kZoomWindow,
     "",
     0,
     0,
     {10, 8, -2, 0.5},
     0,
     MouseButton::kLeft},
    {"popup", "#popup", StepKind::kPopup, "", 0, 0, {}, 0, MouseButton::kLeft},
    {"screen", "#screen", StepKind::kScreen, "", 0, 0, {}, 0, MouseButton::kLeft},
    {"shot: the rest of the line is the file",
     "#shot docs/the plan.png",
     StepKind::kShot,
     "docs/the plan.png",
     0,
     0,
     {},
     0,
     MouseButton::kLeft},
    {"pixel of a world point", "#pixel -1.5 2e1", StepKind::kPixel, "", 0, 0, {-1.5, 20}, 0, MouseButton::kLeft},
    {"registry key with a space",
     "#reg HKEY_CURRENT_USER\\Software\\My App",
     StepKind::kReg,
     "HKEY_CURRENT_USER\\Software\\My App",
     0,
     0,
     {},
     0,
     MouseButton::kLeft},
    {"registry import",
     "#regimport start.reg",
     StepKind::kRegImport,
     "start.reg",
     0,
     0,
     {},
     0,
     MouseButton::kLeft},
    {"a tab separates too", "#move\t1\t2", StepKind::kMove, "", 1, 2, {}, 0, MouseButton::kLeft},
    {"close", "#close", StepKind::kClose, "", 0, 0, {}, 0, MouseButton::kLeft},
    {"document", "#document 2", StepKind::kDocument, "", 2, 0, {}, 0, MouseButton::kLeft},
    {"echo keeps the inner spaces", "#echo  two  words ", StepKind::kEcho, "two  words", 0, 0, {}, 0,
     MouseButton::kLeft},
};

TEST(HostScript, ReadsEveryStepWithItsArguments) {
  for (const StepRow& row : kStepRows) {
    SCOPED_TRACE(row.name);
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseHostScript(row.line, "s.txt", steps, error)) << error;
    ASSERT_EQ(steps.size(), 1u);
    const ScriptStep& step = steps[0];
    EXPECT_EQ(step.kind, row.kind);
    EXPECT_EQ(step.where, "s.txt:1: ");
    EXPECT_EQ(step.text, row.text);
    EXPECT_EQ(step.pixel[0], row.first);
    EXPECT_EQ(step.pixel[1], row.second);
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(step.world[i], row.world[i]) << i;
    EXPECT_EQ(step.virtualKey, row.key);
    EXPECT_EQ(step.button, row.button);
  }
}

TEST(HostScript, SkipsCommentsAndBlankLinesAndCountsThem) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseHostScript("; start\r\n\r\n   \n#popup\r\n  ; indented comment\n_LINE\n",
                              "a.txt", steps, error))
      << error;
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].where, "a.txt:4: ");
  EXPECT_EQ(steps[1].where, "a.txt:6: ");
  EXPECT_EQ(steps[1].text, "_LINE");
}

TEST(HostScript, AnswerReadsCancelOrAFontInPoints) {
  struct Row {
    const char* name;
    const char* line;
    bool cancel;
    const char* face;
    LONG height;  // pixels of the em at 96 dpi, negative as LOGFONTA has it
    LONG weight;
    BYTE italic;
  };
  const Row rows[] = {
      {"cancel, any case", "#answer cancel", true, "", 0, 0, 0},
      {"a face with spaces", "#answer Courier New, 12", false, "Courier New", -16, FW_NORMAL, 0},
      {"bold and italic", "#answer Arial, 9, italic, BOLD", false, "Arial", -12, FW_BOLD, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseHostScript(row.line, "a.txt", steps, error)) << error;
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, StepKind::kAnswer);
    EXPECT_EQ(steps[0].answerCancel, row.cancel);
    EXPECT_STREQ(steps[0].answerFont.lfFaceName, row.face);
    EXPECT_EQ(steps[0].answerFont.lfHeight, row.height);
    EXPECT_EQ(steps[0].answerFont.lfWeight, row.weight);
    EXPECT_EQ(steps[0].answerFont.lfItalic, row.italic);
  }
}

TEST(HostScript, ATypedLineMayBeEnterOrAComment) {
  struct Row {
    const char* name;
    const char* line;
    bool step;
    const char* text;
  };
  const Row rows[] = {
      {"an empty line is Enter", "", true, ""},
      {"blanks are Enter too", " \t\r", true, ""},
      {"a comment is nothing", "  ; note", false, ""},
      {"a typed line", "ZOOM E\r", true, "ZOOM E"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::optional<ScriptStep> step;
    std::string error;
    ASSERT_TRUE(ParseHostLine(row.line, "<stdin>:3: ", step, error)) << error;
    ASSERT_EQ(step.has_value(), row.step);
    if (!step) continue;
    EXPECT_EQ(step->kind, StepKind::kType);
    EXPECT_EQ(step->text, row.text);
    EXPECT_EQ(step->where, "<stdin>:3: ");
  }
  std::optional<ScriptStep> step;
  std::string error;
  EXPECT_FALSE(ParseHostLine("#hover 1 2", "<stdin>:4: ", step, error));
  EXPECT_EQ(error, "<stdin>:4: unknown step #hover");
}

struct ErrorRow {
  const char* name;
  const char* script;
  const char* error;
};

const ErrorRow kErrorRows[] = {
    {"unknown step, after good ones", "#popup\n#screen\n#hover 1 2\n",
     "e.txt:3: unknown step #hover"},
    {"directive names are exact", "#Popup\n", "e.txt:1: unknown step #Popup"},
    {"wait without time", "#wait\n",
     "e.txt:1: expected milliseconds (0 to 86400000) after #wait, found \"\""},
    {"wait beyond a day", "#wait 86400001\n",
     "e.txt:1: expected milliseconds (0 to 86400000) after #wait, found \"86400001\""},
    {"wait with a unit", "#wait 5ms\n",
     "e.txt:1: expected milliseconds (0 to 86400000) after #wait, found \"5ms\""},
    {"negative wait", "#wait -1\n",
     "e.txt:1: expected milliseconds (0 to 86400000) after #wait, found \"-1\""},
    {"move with one coordinate", "#move 10\n",
     "e.txt:1: expected a screen pixel X Y after #move, found \"10\""},
    {"move with reals", "#move 1.5 2\n",
     "e.txt:1: expected a screen pixel X Y after #move, found \"1.5 2\""},
    {"move with three numbers", "#move 1 2 3\n",
     "e.txt:1: expected a screen pixel X Y after #move, found \"1 2 3\""},
    {"at with a word", "#at x 2\n", "e.txt:1: expected a world point X Y after #at, found \"x 2\""},
    {"at with infinity", "#at inf 2\n",
     "e.txt:1: expected a world point X Y after #at, found \"inf 2\""},
    {"pixel of one coordinate", "#pixel 3\n", "e.txt:1: expected a world point X Y after #pixel, found \"3\""},
    {"shot without a file", "#shot\n", "e.txt:1: expected a picture file after #shot, found \"\""},
    {"unknown key", "#key WINDOWS\n",
     "e.txt:1: expected a key (CTRL, SHIFT, ALT, ESC, ENTER, F1, a letter, a digit, ...) after "
     "#key, "
     "found \"WINDOWS\""},
    {"no function key 13", "#down F13\n",
     "e.txt:1: expected a key (CTRL, SHIFT, ALT, ESC, ENTER, F1, a letter, a digit, ...) after "
     "#down, "
     "found \"F13\""},
    {"two keys", "#up A B\n",
     "e.txt:1: expected a key (CTRL, SHIFT, ALT, ESC, ENTER, F1, a letter, a digit, ...) after "
     "#up, "
     "found \"A B\""},
    {"repeat without count", "#repeat CTRL\n",
     "e.txt:1: expected a key and a count (1 to 10000) after #repeat, found \"CTRL\""},
    {"repeat zero times", "#repeat CTRL 0\n",
     "e.txt:1: expected a key and a count (1 to 10000) after #repeat, found \"CTRL 0\""},
    {"unknown button", "#click double\n",
     "e.txt:1: expected left, right or middle (or nothing, for left) after #click, found "
     "\"double\""},
    {"wheel zero", "#wheel 0\n",
     "e.txt:1: expected a number of notches (not 0; negative towards the user) after #wheel, found "
     "\"0\""},
    {"zoom without mode", "#zoom\n",
     "e.txt:1: expected extents or window X1 Y1 X2 Y2 after #zoom, found \"\""},
    {"zoom window short of a corner", "#zoom window 0 0 1\n",
     "e.txt:1: expected window X1 Y1 X2 Y2 after #zoom, found \"window 0 0 1\""},
    {"zoom window of no height", "#zoom window 0 1 5 1\n",
     "e.txt:1: #zoom window needs two corners that differ in X and in Y, found \"window 0 1 5 1\""},
    {"zoom extents takes nothing more", "#zoom extents 2\n",
     "e.txt:1: expected extents or window X1 Y1 X2 Y2 after #zoom, found \"extents 2\""},
    {"popup takes nothing", "#popup now\n", "e.txt:1: #popup takes nothing, found \"now\""},
    {"open without file", "#open   \n", "e.txt:1: expected a drawing file after #open, found \"\""},
    {"reg without key", "#reg\n", "e.txt:1: expected a registry key after #reg, found \"\""},
    {"regimport without file", "#regimport\n",
     "e.txt:1: expected a .reg file after #regimport, found \"\""},
    {"close takes nothing", "#close 2\n", "e.txt:1: #close takes nothing, found \"2\""},
    {"document without number", "#document\n",
     "e.txt:1: expected a document number (1 to 10000) after #document, found \"\""},
    {"document by name", "#document plan.dxf\n",
     "e.txt:1: expected a document number (1 to 10000) after #document, found \"plan.dxf\""},
    {"answer without size", "#answer Arial\n",
     "e.txt:1: expected Cancel or a font (FACE, POINTS[, bold][, italic]) after #answer, found \"Arial\""},
    {"answer with a face too long", "#answer ABCDEFGHIJKLMNOPQRSTUVWXYZ012345, 10\n",
     "e.txt:1: expected Cancel or a font (FACE, POINTS[, bold][, italic]) after #answer, found "
     "\"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345, 10\""},
    {"answer with a size of 0", "#answer Arial, 0\n",
     "e.txt:1: expected Cancel or a font (FACE, POINTS[, bold][, italic]) after #answer, found \"Arial, 0\""},
};

TEST(HostScript, RefusesABadStepNamingFileAndLineAndKeepsNothing) {
  for (const ErrorRow& row : kErrorRows) {
    SCOPED_TRACE(row.name);
    std::vector<ScriptStep> steps(1);
    std::string error;
    EXPECT_FALSE(ParseHostScript(row.script, "e.txt", steps, error));
    EXPECT_EQ(error, row.error);
    EXPECT_EQ(steps.size(), 1u) << "the steps are untouched";
  }
}

TEST(HostScript, AnUnreadableFileIsAnError) {
  std::vector<ScriptStep> steps;
  std::string error;
  EXPECT_FALSE(ReadHostScript("/nonexistent/script.txt", steps, error));
  EXPECT_EQ(error, "/nonexistent/script.txt: cannot be read");
}

}  // namespace
}  // namespace cadhost
