// The built host program on small scripts: what it prints, what it refuses,
// and what it leaves in the registry, read as a user reads its output.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cad/db/database.h"
#include "cad/db/tables/block_table.h"
#include "cad/dxf/dxf_reader.h"
#include "program_run.h"

namespace {

using cadhost_test::Quoted;
using cadhost_test::ReadFile;
using cadhost_test::Result;

class CadhostProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/cadhost-program-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_folder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }

  std::string Write(const std::string& name, const std::string& text) const {
    const std::string path = m_folder + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // Runs cadhost with the test's own profile and the arguments; standard
  // input is empty unless `input` names a file piped to it.
  Result Run(const std::vector<std::string>& args, const std::string& input = {}) const {
    std::string command = (input.empty() ? std::string() : "cat " + Quoted(input) + " | ") +
                          Quoted(CADHOST_PATH) + " --profile " + Quoted(m_folder + "/profile");
    for (const std::string& arg : args) command += " " + Quoted(arg);
    if (input.empty()) command += " </dev/null";
    return cadhost_test::RunCommand(command, m_folder);
  }

  Result RunScript(const std::string& script, std::vector<std::string> args = {}) const {
    args.push_back("--script");
    args.push_back(Write("script.txt", script));
    return Run(args);
  }

  // The lines typed at the host, through a pipe.
  Result RunTyped(const std::string& lines, const std::vector<std::string>& args = {}) const {
    return Run(args, Write("typed.txt", lines));
  }

  std::string m_folder;
};

constexpr const char* kBanner = "AutoCAD 16.2s (LMS Tech)\n";

// One line of --inspect output: a flat JSON object of strings, numbers and
// nulls, read strictly; keys in their order.
struct JsonValue {
  enum class Kind { kString, kNumber, kNull } kind = Kind::kNull;
  std::string text;
  double number = 0;
};
using JsonObject = std::vector<std::pair<std::string, JsonValue>>;

class JsonLineReader {
 public:
  explicit JsonLineReader(const std::string& line) : m_text(line) {}

  std::optional<JsonObject> Read() {
    JsonObject object;
    if (!Take('{')) return std::nullopt;
    do {
      std::string key;
      JsonValue value;
      if (!String(key) || !Take(':') || !Value(value)) return std::nullopt;
      object.emplace_back(std::move(key), std::move(value));
    } while (Take(','));
    if (!Take('}')) return std::nullopt;
    Skip();
    if (m_at != m_text.size()) return std::nullopt;
    return object;
  }

 private:
  void Skip() {
    while (m_at < m_text.size() && m_text[m_at] == ' ') ++m_at;
  }
  bool Take(char c) {
    Skip();
    if (m_at >= m_text.size() || m_text[m_at] != c) return false;
    ++m_at;
    return true;
  }
  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (m_at < m_text.size()) {
      const unsigned char c = static_cast<unsigned char>(m_text[m_at++]);
      if (c == '"') return true;
      if (c < 0x20) return false;  // Control characters must be escaped.
      if (c != '\\') {
        out.push_back(static_cast<char>(c));
        continue;
      }
      if (m_at >= m_text.size()) return false;
      const char e = m_text[m_at++];
      switch (e) {
        case '"':
        case '\\':
        case '/': out.push_back(e); break;
        case 'n': out.push_back('\n'); break;
        case 't': out.push_back('\t'); break;
        case 'r': out.push_back('\r'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'u': {
          if (m_at + 4 > m_text.size()) return false;
          const unsigned long code = std::stoul(m_text.substr(m_at, 4), nullptr, 16);
          if (code >= 0x80) return false;  // Only control characters are escaped here.
          out.push_back(static_cast<char>(code));
          m_at += 4;
          break;
        }
        default: return false;
      }
    }
    return false;
  }
  bool Value(JsonValue& value) {
    Skip();
    if (m_text.compare(m_at, 4, "null") == 0) {
      m_at += 4;
      value.kind = JsonValue::Kind::kNull;
      return true;
    }
    if (m_at < m_text.size() && m_text[m_at] == '"') {
      value.kind = JsonValue::Kind::kString;
      return String(value.text);
    }
    const std::size_t start = m_at;
    while (m_at < m_text.size() &&
           std::string("+-0123456789.eE").find(m_text[m_at]) != std::string::npos)
      ++m_at;
    if (m_at == start) return false;
    value.kind = JsonValue::Kind::kNumber;
    value.text = m_text.substr(start, m_at - start);
    std::size_t used = 0;
    value.number = std::stod(value.text, &used);
    return used == value.text.size();
  }

  std::string m_text;
  std::size_t m_at = 0;
};

std::vector<JsonObject> ReadJsonLines(const std::string& out) {
  std::vector<JsonObject> objects;
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    const std::string line = out.substr(start, end - start);
    auto object = JsonLineReader(line).Read();
    EXPECT_TRUE(object.has_value()) << "not a JSON object: " << line;
    if (object) objects.push_back(std::move(*object));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return objects;
}

std::vector<std::string> Keys(const JsonObject& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object) keys.push_back(key);
  return keys;
}

TEST_F(CadhostProgram, OpeningSaysWhatWasLeftOutAndWhetherTheFileIsBinary) {
  const std::string fixtures = std::string(CADHOST_SOURCE_DIR) + "/tests/platform/cad/dxf/fixtures/";
  const Result result = Run({fixtures + "invalid_values.dxf", fixtures + "r2000_binary.dxf"});
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.out.find("invalid_values.dxf (AC1015, 31 objects, 4 invalid entities skipped: 1 ARC (a "
                            "value ARC accepts for group 40), 1 CIRCLE"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("r2000_binary.dxf (AC1015 binary, "), std::string::npos) << result.out;
  // One warning a skipped entity, with its line and reason.
  EXPECT_NE(result.err.find("cadhost: warning: " + fixtures +
                            "invalid_values.dxf:259: ARC skipped: expected a value ARC accepts for group 40, "
                            "found \"0.0\"\n"),
            std::string::npos)
      << result.err;
}

TEST_F(CadhostProgram, ABadStepStopsTheScriptBeforeAnythingRuns) {
  const Result result = RunScript("#screen\n; fine so far\n#hover 10 10\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, kBanner);
  EXPECT_EQ(result.err, "cadhost: " + m_folder + "/script.txt:3: unknown step #hover\n");
}

struct FailingStepRow {
  const char* name;
  const char* script;
  const char* problem;  // after "cadhost: script.txt:LINE: "
};

const FailingStepRow kFailingStepRows[] = {
    {"repeat of a key not held", "#repeat CTRL 3\n",
     "1: CTRL is not held: press it with #down first"},
    {"a world point with no drawing", "#at 1 2\n",
     "1: the world point 1,2 is not in the current view (or no drawing is open)"},
    {"zoom with no drawing", "#zoom extents\n", "1: #zoom extents failed: no drawing is open"},
    {"a drawing that is not there", "#open /nonexistent/plan.dxf\n",
     "1: #open /nonexistent/plan.dxf failed"},
    {"an unknown registry root", "#reg HKEY_USERS\\.DEFAULT\n",
     "1: unknown registry root \"HKEY_USERS\" (HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or "
     "HKEY_CLASSES_ROOT)"},
};

TEST_F(CadhostProgram, AStepThatCannotRunEndsTheScriptThere) {
  for (const FailingStepRow& row : kFailingStepRows) {
    SCOPED_TRACE(row.name);
    const Result result = RunScript(std::string(row.script) + "#screen\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out.find("screen:"), std::string::npos) << "the step after it did not run";
    EXPECT_NE(result.err.find("cadhost: " + m_folder + "/script.txt:" + row.problem + "\n"),
              std::string::npos)
        << result.err;
  }
}

TEST_F(CadhostProgram, ScreenAndPopupPrintWhatAUserSees) {
  const Result result = RunScript("#screen\n#popup\n#move 500 400\n#wait 600\n#popup\n");
  EXPECT_EQ(result.status, 0) << result.err;
  // The main frame at its first placement on a default screen; the
  // drawing area is what the command line and status bar leave of it.
  EXPECT_EQ(result.out, std::string(kBanner) +
                            "screen: 1280 1024\n"
                            "main window: 0 0 1024 768\n"
                            "main client: 4 23 1016 741\n"
                            "document window: none\n"
                            "scope: hidden\n"
                            "scope: hidden\n");
}

TEST_F(CadhostProgram, ADocumentWindowIsTheCurrentDrawingsView) {
  const Result result =
      RunScript("#screen\n", {std::string(CADHOST_SOURCE_DIR) + "/examples/site-plan.dxf"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("document window: 4 23 1016 659\n"), std::string::npos) << result.out;
}

// "scope: shown X Y W H" as numbers; false for any other line.
bool ReadShown(const std::string& line, long rect[4]) {
  return std::sscanf(line.c_str(), "scope: shown %ld %ld %ld %ld", &rect[0], &rect[1], &rect[2],
                     &rect[3]) == 4;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

TEST_F(CadhostProgram, PopupPrintsItsRectangleAndTextOnceTheCursorHasRested) {
  const std::string drawing =
      std::string(CADHOST_SOURCE_DIR) + "/tests/cadhost/fixtures/survey.dxf";
  // The line's right end near the right edge of the drawing window: the
  // popup is moved left to end at the main window's client edge (1020).
  const Result result = RunScript(
      "#zoom window -100 -5 10 5\n#at 9 0\n#wait 499\n#popup\n#wait 1\n#popup\n#click\n#popup\n",
      {"--arxload", VISTAMERE_16_PATH, drawing});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  const auto first = std::find(lines.begin(), lines.end(), "scope: hidden");
  ASSERT_NE(first, lines.end()) << result.out;
  ASSERT_GE(lines.end() - first, 7) << result.out;
  long rect[4] = {};
  ASSERT_TRUE(ReadShown(first[1], rect)) << first[1];
  EXPECT_EQ(rect[0] + rect[2], 1020);
  EXPECT_GT(rect[3], 0);
  EXPECT_EQ(std::vector<std::string>(first + 2, first + 6),
            (std::vector<std::string>{
                "| LINE", "| Layer: 0, Linetype: ByLayer, Color: ByLayer (White)",
                "| Lineweight: ByLayer,  Plot Style: ByColor", "| Length: 10.0000  Angle: 0"}));
  EXPECT_EQ(first[6], "scope: hidden") << "a click hides it";
}

// SELECT's prompt waits in a loop of its own: the clicks and the Enter
// after it in the script answer it. Resting on another object between
// SELECT and ERASE makes that object the 'Previous' set, unless the user
// asked for the set to be preserved (Invasive 0).
TEST_F(CadhostProgram, APromptTakesTheFollowingStepsAndThePopupMayKeepThePreviousSet) {
  struct Row {
    const char* name;
    const char* invasive;
    const char* erased;
  };
  const Row rows[] = {
      {"invasive: the hovered line is the Previous set", "dword:00000001",
       "Select objects: P 1 found\n"},
      {"preserved: the two selected objects", "dword:00000000", "Select objects: P 2 found\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts from no settings: a module registered by the row
    // before would be loaded at start, before the row's settings arrive.
    std::filesystem::remove_all(m_folder + "/profile");
    const std::string settings =
        Write("invasive.reg", std::string("REGEDIT4\n"
                                          "[HKEY_CURRENT_USER\\Software\\Quorvane\\"
                                          "Vistamere\\3.0\\Settings]\n"
                                          "\"Invasive\"=") +
                                  row.invasive + "\n");
    const Result result =
        RunScript("#regimport " + settings + "\n#open " + CADHOST_SOURCE_DIR +
                  "/examples/site-plan.dxf\n#arxload " + VISTAMERE_16_PATH +
                  "\n#zoom extents\nSELECT\n#at 20 4\n#click\n#at 45 33\n#click\n"
                  "#key ENTER\n#at 20 8\n#wait 600\n#popup\nERASE\nP\n#key ENTER\n");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Select objects: 1 found\nSelect objects: 1 found, 2 total\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("scope: shown"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(row.erased), std::string::npos) << result.out;
  }
}

constexpr const char* kSettings =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Quorvane]\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Quorvane\\Vistamere]\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Quorvane\\Vistamere\\3.0]\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Quorvane\\Vistamere\\3.0\\Settings]\n"
    "\"TimerInterval\"=dword:00000064\n"
    "\"LoadCtrls\"=\"14\"\n"
    "\"FaceName\"=\"Arial \\\"Black\\\"\"\n";

TEST_F(CadhostProgram, RegPrintsWhatRegimportStoredAndABadFileChangesNothing) {
  const std::string good = Write("good.reg", kSettings);
  Result result = RunScript("#regimport " + good + "\n#reg HKCU\\Software\\Quorvane\n");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, std::string(kBanner) + kSettings);

  // A later run finds the settings in the profile; a malformed file, whose
  // first section is fine, is refused with its line and leaves them alone.
  const std::string bad =
      Write("bad.reg",
            "Windows Registry Editor Version 5.00\n"
            "[HKEY_CURRENT_USER\\Software\\Quorvane\\Vistamere\\3.0\\Settings]\n"
            "\"TimerInterval\"=dword:00000001\n"
            "\"LoadCtrls\"=hex:0e,00,00,00,\\\n"
            "  zz\n");
  result = RunScript("#regimport " + bad + "\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "cadhost: " + m_folder + "/script.txt:1: " + bad +
                            ":4: bad hex data \"hex:0e,00,00,00,zz\"\n");
  result = RunScript(
      "#reg HKEY_CURRENT_USER\\Software\\Quorvane\\Vistamere\\3.0\\Settings\n"
      "#reg HKEY_CURRENT_USER\\Software\\Quorvane\\Nothing\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, std::string(kBanner) +
                            "Windows Registry Editor Version 5.00\n"
                            "\n"
                            "[HKEY_CURRENT_USER\\Software\\Quorvane\\Vistamere\\3.0\\Settings]\n"
                            "\"TimerInterval\"=dword:00000064\n"
                            "\"LoadCtrls\"=\"14\"\n"
                            "\"FaceName\"=\"Arial \\\"Black\\\"\"\n"
                            "; no key HKEY_CURRENT_USER\\Software\\Quorvane\\Nothing\n");
}

TEST_F(CadhostProgram, ARefusedHiveIsNamedAtStartWithItsLineAndTheWayOut) {
  std::filesystem::create_directories(m_folder + "/profile");
  const std::string hive = m_folder + "/profile/HKEY_CURRENT_USER.reg";
  const std::string text =
      "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\A]\n"
      "\"bad\"=dword:xyz\n";
  Write("profile/HKEY_CURRENT_USER.reg", text);
  const std::string good = Write("good.reg", kSettings);
  const Result result = RunScript("#regimport " + good + "\n");
  EXPECT_NE(result.err.find("cadhost: the registry hive " + hive + " was refused, it has an error: " +
                            hive + ":4: bad dword data \"dword:xyz\". HKEY_CURRENT_USER is kept "
                            "read-only and the file is left untouched"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("move it aside (for example to " + hive + ".bad)"), std::string::npos);
  EXPECT_LT(result.err.find("was refused"), result.err.find("regimport"));  // Said first.
  EXPECT_EQ(ReadFile(hive), text);
}

TEST_F(CadhostProgram, InspectPrintsNothingButItsLinesAndFailsQuietlyOnStandardOutput) {
  Result result = Run({"--inspect", "/nonexistent/plan.dxf"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("/nonexistent/plan.dxf"), std::string::npos) << result.err;

  result = Run({"--arxload", "/nonexistent/module.arx", "--inspect",
                std::string(CADHOST_SOURCE_DIR) + "/examples/site-plan.dxf"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("cadhost: /nonexistent/module.arx could not be loaded\n"),
            std::string::npos)
      << result.err;

  result = Run({"--inspect", std::string(CADHOST_SOURCE_DIR) + "/examples/site-plan.dxf",
                "--script", "tour.txt"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
}

struct InspectRow {
  const char* handle;
  const char* type;
  // The popup's text, or nullptr when nothing is shown; then the reason.
  const char* popup;
  const char* reason;
};

// A line, a line on a layer that is off, a circle, a text with quotes, a
// backslash and the code page's degree sign, a line on a frozen layer.
const InspectRow kInspectRows[] = {
    {"9", "LINE",
     "LINE\nLayer: 0, Linetype: ByLayer, Color: ByLayer (White)\nLineweight: ByLayer,  Plot "
     "Style: ByColor\nLength: 10.0000  Angle: 0",
     nullptr},
    {"A", "LINE", nullptr, "no point of it picks it (the pick finds nothing there)"},
    {"B", "CIRCLE",
     "CIRCLE\nLayer: 0, Linetype: ByLayer, Color: ByLayer (White)\nLineweight: ByLayer,  Plot "
     "Style: ByColor\nLength: 12.5664  Area: 12.5664  Diameter: 4.0000",
     nullptr},
    {"C", "TEXT",
     "TEXT\nLayer: 0, Linetype: ByLayer, Color: ByLayer (White)\nLineweight: ByLayer,  Plot "
     "Style: ByColor\nText: Say \"hi\" \\ 45\xC2\xB0\nStyle: Standard  Height: 1.0000  Width factor: 1.0000",
     nullptr},
    {"D", "LINE", nullptr, "no point of it picks it (the pick finds nothing there)"},
};

TEST_F(CadhostProgram, InspectDescribesEveryEntityInDrawingOrderAsJsonLines) {
  const Result result =
      Run({"--inspect", std::string(CADHOST_SOURCE_DIR) + "/tests/cadhost/fixtures/survey.dxf"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<JsonObject> lines = ReadJsonLines(result.out);
  ASSERT_EQ(lines.size(), std::size(kInspectRows)) << result.out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const InspectRow& row = kInspectRows[i];
    const JsonObject& line = lines[i];
    SCOPED_TRACE(row.handle);
    const std::vector<std::string> keys = {"handle", "type", "x", "y", "popup"};
    std::vector<std::string> expectedKeys = keys;
    if (row.reason != nullptr) expectedKeys.push_back("reason");
    ASSERT_EQ(Keys(line), expectedKeys);
    EXPECT_EQ(line[0].second.text, row.handle);
    EXPECT_EQ(line[1].second.text, row.type);
    if (row.popup == nullptr) {
      EXPECT_EQ(line[2].second.kind, JsonValue::Kind::kNull);
      EXPECT_EQ(line[3].second.kind, JsonValue::Kind::kNull);
      EXPECT_EQ(line[4].second.kind, JsonValue::Kind::kNull);
      EXPECT_EQ(line[5].second.text, row.reason);
      continue;
    }
    ASSERT_EQ(line[2].second.kind, JsonValue::Kind::kNumber);
    ASSERT_EQ(line[3].second.kind, JsonValue::Kind::kNumber);
    ASSERT_EQ(line[4].second.kind, JsonValue::Kind::kString);
    EXPECT_EQ(line[4].second.text, row.popup);
  }
  // The point used lies on the entity, within the pickbox of the view it
  // was zoomed to: on the first line, on the circle's edge.
  EXPECT_NEAR(lines[0][3].second.number, 0.0, 0.05);
  const double dx = lines[2][2].second.number - 20.0, dy = lines[2][3].second.number;
  EXPECT_NEAR(dx * dx + dy * dy, 4.0, 0.05);
}

// The handles of the drawing's model space, in drawing order, as the
// reader gives them.
std::vector<std::string> ModelSpaceHandles(const std::string& path) {
  std::vector<std::string> handles;
  std::unique_ptr<AcDbDatabase> db;
  standin::DxfReadError error;
  if (standin::readDxfFile(path.c_str(), db, &error) != Acad::eOk) {
    ADD_FAILURE() << error.message();
    return handles;
  }
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return handles;
  for (AcDbObjectId id : space->standinEntityIds()) {
    if (id.isErased()) continue;
    char handle[17] = {};
    id.handle().getIntoAsciiBuffer(handle, sizeof handle);
    handles.push_back(handle);
  }
  space->close();
  return handles;
}

TEST_F(CadhostProgram, InspectGivesALineForEveryTopLevelEntityOfRealDrawings) {
  const std::string fixtures =
      std::string(CADHOST_SOURCE_DIR) + "/tests/platform/cad/dxf/fixtures/";
  for (const std::string& path :
       {fixtures + "r12.dxf", fixtures + "r14.dxf", fixtures + "r2000.dxf", fixtures + "r2007.dxf",
        fixtures + "r2018.dxf", fixtures + "meshes.dxf",
        std::string(CADHOST_SOURCE_DIR) + "/examples/site-plan.dxf"}) {
    SCOPED_TRACE(path);
    const Result result = Run({"--inspect", path});
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> handles;
    for (const JsonObject& line : ReadJsonLines(result.out)) {
      ASSERT_GE(line.size(), 5u);
      handles.push_back(line[0].second.text);
      // A popup opens with the class of the entity it describes.
      if (line[4].second.kind == JsonValue::Kind::kString)
        EXPECT_EQ(line[4].second.text.rfind(line[1].second.text + "\n", 0), 0u)
            << line[4].second.text;
      else
        EXPECT_EQ(line.size(), 6u) << "a reason for every line without a popup";
    }
    EXPECT_EQ(handles, ModelSpaceHandles(path));
  }
}

TEST_F(CadhostProgram, InspectShowsTheHostsCodePageAsUtf8) {
  const Result result =
      Run({"--language", "2052", "--inspect",
           std::string(CADHOST_SOURCE_DIR) + "/tests/cadhost/fixtures/survey936.dxf"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<JsonObject> lines = ReadJsonLines(result.out);
  ASSERT_EQ(lines.size(), 1u) << result.out;
  ASSERT_EQ(lines[0].size(), 5u);
  // The layer's and the text's GBK bytes, read back as UTF-8.
  const std::string& popup = lines[0][4].second.text;
  EXPECT_NE(popup.find("\xE9\x81\x93\xE8\xB7\xAF"), std::string::npos) << popup;
  EXPECT_NE(popup.find("\xE5\xAE\x8B\xE4\xBD\x93 45\xC2\xB0"), std::string::npos) << popup;
}

TEST_F(CadhostProgram, InspectSaysWhenThePopupStaysHidden) {
  // The user switched the popup off in an earlier session.
  const std::string settings =
      Write("off.reg",
            "Windows Registry Editor Version 5.00\n"
            "[HKEY_CURRENT_USER\\Software\\Quorvane\\Vistamere\\3.0\\Settings]\n"
            "\"Enabled\"=dword:00000000\n");
  ASSERT_EQ(RunScript("#regimport " + settings + "\n").status, 0);
  const Result result =
      Run({"--inspect", std::string(CADHOST_SOURCE_DIR) + "/tests/cadhost/fixtures/survey.dxf"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<JsonObject> lines = ReadJsonLines(result.out);
  ASSERT_EQ(lines.size(), std::size(kInspectRows));
  EXPECT_EQ(Keys(lines[0]),
            (std::vector<std::string>{"handle", "type", "x", "y", "popup", "reason"}));
  EXPECT_EQ(lines[0][4].second.kind, JsonValue::Kind::kNull);
  EXPECT_EQ(lines[0][5].second.text, "the popup was not shown");
}

}  // namespace

TEST_F(CadhostProgram, LinesFromAPipeRunAtTheCommandLineAndAPromptTakesTheFollowingOnes) {
  // Enter (an empty line) ends SELECT's prompt; the bad directive in the
  // middle is reported and the lines after it still run.
  const Result result = RunTyped(std::string("#arxload ") + VISTAMERE_16_PATH +
                                     "\n#zoom extents\nSELECT\n#at 20 4\n#click\n\n#hover 1 2\n"
                                     "NOSUCHCOMMAND\n#echo still here\n",
                                 {std::string(CADHOST_SOURCE_DIR) + "/examples/site-plan.dxf"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("Select objects: 1 found\nSelect objects: \n"), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("still here\n"), std::string::npos) << result.out;
  EXPECT_NE(result.err.find("cadhost: <stdin>:7: unknown step #hover\n"), std::string::npos)
      << result.err;
}

TEST_F(CadhostProgram, AStepThatFailsOnStandardInputIsReportedAndTheSessionGoesOn) {
  for (const FailingStepRow& row : kFailingStepRows) {
    SCOPED_TRACE(row.name);
    const Result result = RunTyped(std::string(row.script) + "#echo after\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("after\n"), std::string::npos) << result.out;
    EXPECT_NE(result.err.find(std::string("cadhost: <stdin>:") + row.problem + "\n"), std::string::npos)
        << result.err;
  }
}

TEST_F(CadhostProgram, CloseAndDocumentWorkOnTheOpenDrawingsInTheirOrder) {
  const std::string plan = std::string(CADHOST_SOURCE_DIR) + "/examples/site-plan.dxf";
  const std::string first = Write("first.dxf", ReadFile(plan));
  const std::string second = Write("second.dxf", ReadFile(plan));
  struct Row {
    const char* name;
    const char* lines;
    const char* out;  // printed after the two drawings opened
    const char* err;
  };
  const Row rows[] = {
      {"activate the first, close it: the second is current", "#document 1\n#close\n#document 1\n",
       "Current drawing FIRST\nClosed FIRST\nCurrent drawing SECOND\n", ""},
      {"a number past the open drawings", "#document 3\n#echo on\n", "on\n",
       "cadhost: <stdin>:1: #document 3: 2 drawings are open\n"},
      {"document 0 is malformed", "#document 0\n#echo on\n", "on\n",
       "cadhost: <stdin>:1: expected a document number (1 to 10000) after #document, found \"0\"\n"},
      {"close every drawing, then one more", "#close\n#close\n#close\n#echo on\n",
       "Closed SECOND\nClosed FIRST\non\n", "cadhost: <stdin>:3: #close: no drawing is open\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Result result = RunTyped(row.lines, {first, second});
    EXPECT_EQ(result.status, 0);
    std::string out = row.out;
    for (auto [name, path] : {std::pair{"FIRST", first}, std::pair{"SECOND", second}})
      for (std::size_t at; (at = out.find(name)) != std::string::npos;) out.replace(at, std::string(name).size(), path);
    const std::size_t opened = result.out.find("second.dxf (");
    ASSERT_NE(opened, std::string::npos) << result.out;
    const std::size_t after = result.out.find('\n', opened) + 1;
    EXPECT_EQ(result.out.substr(after), out);
    EXPECT_EQ(result.err, row.err);
  }
}

TEST_F(CadhostProgram, AnswerAnswersTheFontDialogAndAnUnansweredOneIsCancelledAloud) {
  struct Row {
    const char* name;
    const char* answer;  // the line before the font keyword, none when empty
    const char* stored;  // the font the settings hold afterwards
    bool toldCancelled;
  };
  // A cancelled dialog leaves the default font, Arial at 10 points.
  const Row rows[] = {
      {"a font answered", "#answer Courier New, 12, bold\n",
       "\"FontTypeface\"=\"Courier New\"\n\"FontHeight\"=dword:fffffff0\n\"FontWeight\"=dword:000002bc\n", false},
      {"cancel answered", "#answer cancel\n",
       "\"FontTypeface\"=\"Arial\"\n\"FontHeight\"=dword:fffffff3\n\"FontWeight\"=dword:00000190\n", false},
      {"nothing queued", "",
       "\"FontTypeface\"=\"Arial\"\n\"FontHeight\"=dword:fffffff3\n\"FontWeight\"=dword:00000190\n", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(m_folder + "/profile");  // each row starts from no settings
    const std::string key = "HKEY_CURRENT_USER\\Software\\Quorvane\\Vistamere\\3.0\\Settings";
    const Result result = RunTyped(std::string("#arxload ") + VISTAMERE_16_PATH + "\n" + row.answer +
                                   "-VISTAMERE\nF\n#reg " + key + "\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(row.stored), std::string::npos) << result.out;
    EXPECT_EQ(result.err.find("cadhost: the font dialog had no #answer queued: Cancel\n") != std::string::npos,
              row.toldCancelled)
        << result.err;
  }
}

TEST_F(CadhostProgram, AnswerDialogDrivesTheSettingsDialogAndWhatNobodyAnsweredIsTold) {
  struct Row {
    const char* name;
    const char* answers;  // the lines before the Vistamere command
    std::vector<std::string> stored;  // lines of the settings afterwards
    std::vector<std::string> told;  // on standard error, in order
  };
  const std::string dialog = "cadhost: the dialog \"Vistamere(tm) Settings\" ";
  const std::string refused = "cadhost: the message box \"Please enter an integer between 0 and 32767.\" ";
  const Row rows[] = {
      {"answered", "#answer dialog text 1002 750; uncheck \"Enable Vistamere popup window\"; click 1016\n",
       {"\"TimerInterval\"=dword:000002ee\n", "\"Enabled\"=dword:00000000\n"}, {}},
      {"nothing queued", "", {"\"Enabled\"=dword:00000001\n"}, {dialog + "had no #answer queued: Escape\n"}},
      {"a refused timer", "#answer dialog text 1002 40000; enter\n", {"\"Enabled\"=dword:00000001\n"},
       {refused + "had no #answer queued: OK\n", dialog + "was still open after its #answer: Escape\n"}},
      {"the box answered too", "#answer dialog text 1002 40000; enter; escape\n#answer box ok\n",
       {"\"Enabled\"=dword:00000001\n"}, {}},
      {"a missing control", "#answer dialog click 4242\n", {"\"Enabled\"=dword:00000001\n"},
       {dialog + "has no control for \"click 4242\"\n", dialog + "was still open after its #answer: Escape\n"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(m_folder + "/profile");
    const std::string key = "HKEY_CURRENT_USER\\Software\\Quorvane\\Vistamere\\3.0\\Settings";
    const Result result =
        RunTyped(std::string("#arxload ") + VISTAMERE_16_PATH + "\n" + row.answers + "Vistamere\n#reg " + key + "\n");
    EXPECT_EQ(result.status, 0) << result.err;
    for (const std::string& line : row.stored) EXPECT_NE(result.out.find(line), std::string::npos) << result.out;
    std::string told;
    for (const std::string& line : row.told) told += line;
    // The host's own messages only: a sanitizer's report may follow them.
    std::string hosts;
    std::istringstream err(result.err);
    for (std::string line; std::getline(err, line);)
      if (line.rfind("cadhost: ", 0) == 0) hosts += line + "\n";
    EXPECT_EQ(hosts, told) << result.err;
  }
}

TEST_F(CadhostProgram, MalformedAnswersAreRefusedWithWhatIsExpected) {
  const char* const answers[] = {"#answer", "#answer Arial", "#answer Arial, big", "#answer Arial, 10, wide",
                                 "#answer , 10"};
  for (const char* answer : answers) {
    SCOPED_TRACE(answer);
    const Result result = RunTyped(std::string(answer) + "\n#echo on\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("on\n"), std::string::npos);
    EXPECT_NE(result.err.find("<stdin>:1: expected Cancel or a font (FACE, POINTS[, bold][, italic]) after #answer"),
              std::string::npos)
        << result.err;
  }
}

TEST_F(CadhostProgram, OnlyAStandardUserFindsTheMachineHiveReadOnly) {
  const std::string settings = Write("machine.reg",
                                     "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Quorvane\\Vistamere]\n"
                                     "\"InstallDir\"=\"/opt/vistamere\"\n");
  struct Row {
    const char* name;
    std::vector<std::string> args;
    const char* out;
    const char* err;
  };
  const Row rows[] = {
      {"an administrator by default", {}, "\"InstallDir\"=\"/opt/vistamere\"\n", ""},
      {"--standard-user", {"--standard-user"}, "; no key HKEY_LOCAL_MACHINE\\Software\\Quorvane\\Vistamere\n",
       "HKEY_LOCAL_MACHINE\\Software\\Quorvane\\Vistamere cannot be changed: access denied; nothing was imported\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(m_folder + "/profile");
    const Result result =
        RunTyped("#regimport " + settings + "\n#reg HKEY_LOCAL_MACHINE\\Software\\Quorvane\\Vistamere\n", row.args);
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find(row.out), std::string::npos) << result.out;
    EXPECT_NE(result.err.find(row.err), std::string::npos) << result.err;
  }
}

TEST_F(CadhostProgram, TheCourtyardTourShowsEveryKindOfObjectAndTheOptions) {
  // The README's main job, run from the source folder as the README says.
  const std::string source = CADHOST_SOURCE_DIR;
  const Result result = Run({"--arxload", VISTAMERE_16_PATH, "--script", source + "/examples/courtyard-tour.txt",
                             source + "/examples/courtyard.dxf"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err.find("cadhost: "), std::string::npos) << "every question was answered: " << result.err;
  // What the user sees, in the order the tour shows it.
  const char* const seen[] = {
      "| LWPOLYLINE\n| Layer: Walls,", "| Length: 118.00  Area: 828.00  Closed, 4 Segments\n",
      "| LINE\n| Layer: Walls,", "| Length: 2.00  Angle: 90\n",
      "| ARC\n", "| Length: 14.66  Radius: 6.00  Inc. Angle: 140\n",
      "| CIRCLE\n", "| Length: 18.85  Area: 28.27  Diameter: 6.00\n",
      "| Length: 17.85  Area: 14.80  Closed, 3 Segments\n",
      "| TEXT\n", "| Text: Courtyard\n",
      // The bench, the lamp inside it while Ctrl is down, the bench again.
      "| INSERT\n", "| Block: Bench", "| *CIRCLE\n", "  Diameter: 0.60\n", "| Block: Bench",
      "| DIMENSION\n", "| Style: Standard\n",
      "| HATCH\n", "| Pattern: SOLID  Area: 48.00\n",
      "Enter a new timer interval (in milliseconds) <500>: 800\n",
      "Show nested objects by default? [<Yes>/No]: Y\n",
      "(vistamere 500)\n(800 1 0 1 1 1 -1)\n", "(vistamere)\n(500 1 0 1 1 1 -1)\n",
      "(vistamere nil 0)\n", "scope: hidden\n",
      "\"FontTypeface\"=\"Courier New\"\n", "\"DefaultShowNested\"=dword:00000001\n",
      "\"TimerInterval\"=dword:000001f4\n",
  };
  std::size_t at = 0;
  for (const char* text : seen) {
    SCOPED_TRACE(text);
    const std::size_t found = result.out.find(text, at);
    ASSERT_NE(found, std::string::npos) << result.out.substr(at);
    at = found + std::string(text).size();
  }
}

// The module registers itself when it starts; the next run with the same
// profile loads it as the host starts, without being asked, until the user
// uninstalls it (answering Yes), after which no run loads it.
TEST_F(CadhostProgram, ARunWithTheSameProfileFindsTheModuleItRegisteredLastTime) {
  const std::string drawing = std::string(CADHOST_SOURCE_DIR) + "/tests/cadhost/fixtures/survey.dxf";
  const Result first = RunTyped("(vistamere 750)\n", {"--arxload", VISTAMERE_16_PATH, drawing});
  ASSERT_EQ(first.status, 0) << first.err;
  const Result second = RunTyped("(vistamere)\n#answer box yes\nVistamereUninstall\n", {drawing});
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.out.find("Vistamere loaded."), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("(750 1 0 1 1 0 -1)"), std::string::npos) << second.out;
  const Result third = RunTyped("(vistamere)\n", {drawing});
  ASSERT_EQ(third.status, 0) << third.err;
  EXPECT_EQ(third.out.find("Vistamere loaded."), std::string::npos) << third.out;
  EXPECT_NE(third.out.find("no function definition: VISTAMERE"), std::string::npos) << third.out;
}

// The add-on tour: objects of the architectural and civil add-ons made at
// the command line and described by the popup.
TEST_F(CadhostProgram, TheAddOnTourMakesAndDescribesArchitecturalAndCivilObjects) {
  const std::string source = CADHOST_SOURCE_DIR;
  const Result result = Run({"--arxload", AEC_ARCH_MODULE_PATH, "--arxload", AECC_CIVIL_MODULE_PATH, "--arxload",
                             VISTAMERE_16_PATH, "--script", source + "/examples/addon-tour.txt",
                             source + "/examples/courtyard.dxf"});
  ASSERT_EQ(result.status, 0) << result.err;
  const char* const seen[] = {
      "| AEC_WALL\n", "| Width: 0.50  Height: 10.00\n| Style: Standard\n| [W-1]\n",
      "| AEC_STAIR\n", "| Style: Straight  14 Risers  Open\n",
      "| AEC_DOOR\n", "| Style: Hinged Single\n",
      "| AECC_POINT\n", "| Point 7 (Benchmark/BM): 8.00N 210.50E @101.25\n",
  };
  std::size_t at = 0;
  for (const char* text : seen) {
    SCOPED_TRACE(text);
    const std::size_t found = result.out.find(text, at);
    ASSERT_NE(found, std::string::npos) << result.out.substr(at);
    at = found + std::string(text).size();
  }
}
