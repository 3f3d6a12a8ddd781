// Dialog sources to DLGTEMPLATE bytes: line parsing, style expressions and
// the template's little-endian, DWORD-aligned layout.
#include "dialog_source.h"

#include "string_table.h"
#include "win32/button.h"
#include "win32/dialog.h"
#include "win32/edit.h"
#include "win32/static_control.h"
#include "win32/window.h"

#include <cstdint>
#include <optional>
#include <sstream>

namespace rescomp {
namespace {

struct StyleName {
  const char* name;
  std::uint32_t value;
};

#define STYLE_ROW(name) {#name, static_cast<std::uint32_t>(name)}
constexpr StyleName kStyles[] = {
    STYLE_ROW(WS_POPUP), STYLE_ROW(WS_CHILD), STYLE_ROW(WS_VISIBLE), STYLE_ROW(WS_DISABLED),
    STYLE_ROW(WS_CLIPSIBLINGS), STYLE_ROW(WS_CLIPCHILDREN), STYLE_ROW(WS_CAPTION), STYLE_ROW(WS_BORDER),
    STYLE_ROW(WS_DLGFRAME), STYLE_ROW(WS_VSCROLL), STYLE_ROW(WS_HSCROLL), STYLE_ROW(WS_SYSMENU),
    STYLE_ROW(WS_THICKFRAME), STYLE_ROW(WS_GROUP), STYLE_ROW(WS_TABSTOP), STYLE_ROW(WS_MINIMIZEBOX),
    STYLE_ROW(WS_MAXIMIZEBOX), STYLE_ROW(WS_EX_DLGMODALFRAME), STYLE_ROW(WS_EX_TOPMOST),
    STYLE_ROW(WS_EX_TOOLWINDOW), STYLE_ROW(WS_EX_WINDOWEDGE), STYLE_ROW(WS_EX_CLIENTEDGE),
    STYLE_ROW(WS_EX_CONTEXTHELP), STYLE_ROW(WS_EX_STATICEDGE), STYLE_ROW(WS_EX_CONTROLPARENT),
    STYLE_ROW(WS_EX_NOPARENTNOTIFY), STYLE_ROW(DS_ABSALIGN), STYLE_ROW(DS_SYSMODAL), STYLE_ROW(DS_3DLOOK),
    STYLE_ROW(DS_FIXEDSYS), STYLE_ROW(DS_NOFAILCREATE), STYLE_ROW(DS_LOCALEDIT), STYLE_ROW(DS_SETFONT),
    STYLE_ROW(DS_MODALFRAME), STYLE_ROW(DS_NOIDLEMSG), STYLE_ROW(DS_SETFOREGROUND), STYLE_ROW(DS_CONTROL),
    STYLE_ROW(DS_CENTER), STYLE_ROW(DS_CENTERMOUSE), STYLE_ROW(DS_CONTEXTHELP), STYLE_ROW(BS_PUSHBUTTON),
    STYLE_ROW(BS_DEFPUSHBUTTON), STYLE_ROW(BS_CHECKBOX), STYLE_ROW(BS_AUTOCHECKBOX), STYLE_ROW(BS_RADIOBUTTON),
    STYLE_ROW(BS_3STATE), STYLE_ROW(BS_AUTO3STATE), STYLE_ROW(BS_GROUPBOX), STYLE_ROW(BS_AUTORADIOBUTTON),
    STYLE_ROW(BS_OWNERDRAW), STYLE_ROW(BS_LEFTTEXT), STYLE_ROW(BS_BITMAP), STYLE_ROW(BS_LEFT),
    STYLE_ROW(BS_RIGHT), STYLE_ROW(BS_CENTER), STYLE_ROW(BS_PUSHLIKE), STYLE_ROW(BS_MULTILINE),
    STYLE_ROW(BS_NOTIFY), STYLE_ROW(BS_FLAT), STYLE_ROW(ES_LEFT), STYLE_ROW(ES_CENTER), STYLE_ROW(ES_RIGHT),
    STYLE_ROW(ES_MULTILINE), STYLE_ROW(ES_UPPERCASE), STYLE_ROW(ES_LOWERCASE), STYLE_ROW(ES_PASSWORD),
    STYLE_ROW(ES_AUTOVSCROLL), STYLE_ROW(ES_AUTOHSCROLL), STYLE_ROW(ES_NOHIDESEL), STYLE_ROW(ES_READONLY),
    STYLE_ROW(ES_WANTRETURN), STYLE_ROW(ES_NUMBER), STYLE_ROW(SS_LEFT), STYLE_ROW(SS_CENTER),
    STYLE_ROW(SS_RIGHT), STYLE_ROW(SS_SIMPLE), STYLE_ROW(SS_LEFTNOWORDWRAP), STYLE_ROW(SS_BITMAP),
    STYLE_ROW(SS_ETCHEDHORZ), STYLE_ROW(SS_NOPREFIX), STYLE_ROW(SS_NOTIFY), STYLE_ROW(SS_SUNKEN),
};
#undef STYLE_ROW

struct ClassAtom {
  const char* name;
  std::uint16_t atom;
};
constexpr ClassAtom kClassAtoms[] = {
    {"BUTTON", 0x0080}, {"EDIT", 0x0081}, {"STATIC", 0x0082},
    {"LISTBOX", 0x0083}, {"SCROLLBAR", 0x0084}, {"COMBOBOX", 0x0085},
};

struct Token {
  std::string text;
  bool quoted = false;
};

// Splits on blanks; "..." with escapes is one token.
bool tokenize(std::string_view line, std::vector<Token>& tokens, std::string& reason) {
  std::size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ' || line[at] == '\t') {
      ++at;
      continue;
    }
    Token token;
    if (line[at] == '"') {
      token.quoted = true;
      ++at;
      bool closed = false;
      while (at < line.size()) {
        const char c = line[at++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          token.text += c;
          continue;
        }
        if (at == line.size()) break;
        switch (line[at++]) {
          case '"': token.text += '"'; break;
          case '\\': token.text += '\\'; break;
          case 'n': token.text += '\n'; break;
          case 't': token.text += '\t'; break;
          default: reason = "unknown escape"; return false;
        }
      }
      if (!closed) {
        reason = "unterminated quote";
        return false;
      }
    } else {
      const std::size_t end = line.find_first_of(" \t", at);
      token.text = std::string(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
      at = end == std::string_view::npos ? line.size() : end;
    }
    tokens.push_back(std::move(token));
  }
  return true;
}

std::optional<long> parse_integer(const std::string& text, long min, long max) {
  if (text.empty() || text.size() > 11) return std::nullopt;
  std::size_t at = 0;
  const bool negative = text[0] == '-';
  if (negative) at = 1;
  const bool hex = text.size() > at + 2 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X');
  if (hex) at += 2;
  if (at == text.size()) return std::nullopt;
  long value = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value * (hex ? 16 : 10) + digit;
    if (value > 0xFFFFFFFFL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < min || value > max) return std::nullopt;
  return value;
}

// A style expression from tokens[from, to): NAME | NAME | NOT NAME | 0x10.
bool parse_style(const std::vector<Token>& tokens, std::size_t from, std::size_t to, std::uint32_t& style,
                 std::string& reason) {
  bool expectTerm = true;
  bool negate = false;
  for (std::size_t i = from; i < to; ++i) {
    const std::string& text = tokens[i].text;
    if (!expectTerm) {
      if (text != "|") {
        reason = "expected | in the style";
        return false;
      }
      expectTerm = true;
      continue;
    }
    if (text == "NOT" && !negate) {
      negate = true;
      continue;
    }
    std::optional<std::uint32_t> value;
    for (const StyleName& row : kStyles)
      if (text == row.name) value = row.value;
    if (!value) {
      if (auto number = parse_integer(text, 0, 0xFFFFFFFFL)) value = static_cast<std::uint32_t>(*number);
    }
    if (!value) {
      reason = "unknown style " + text;
      return false;
    }
    style = negate ? style & ~*value : style | *value;
    negate = false;
    expectTerm = false;
  }
  if (expectTerm && to > from) {
    reason = "the style ends in an operator";
    return false;
  }
  return true;
}

class Writer {
 public:
  void Word(std::uint32_t value) {
    m_bytes.push_back(static_cast<std::byte>(value & 0xFF));
    m_bytes.push_back(static_cast<std::byte>((value >> 8) & 0xFF));
  }
  void Dword(std::uint32_t value) {
    Word(value & 0xFFFF);
    Word(value >> 16);
  }
  void Text(const std::u16string& text) {
    for (char16_t c : text) Word(c);
    Word(0);
  }
  void AlignDword() {
    while (m_bytes.size() % 4 != 0) m_bytes.push_back(std::byte{0});
  }
  std::vector<std::byte>& bytes() { return m_bytes; }

 private:
  std::vector<std::byte> m_bytes;
};

struct Control {
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  long x = 0, y = 0, cx = 0, cy = 0;
  std::uint16_t id = 0;
  std::uint16_t atom = 0;  // 0: named class
  std::u16string className;
  std::u16string text;
};

struct Dialog {
  bool hasFrame = false;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  long x = 0, y = 0, cx = 0, cy = 0;
  std::u16string caption;
  bool hasFont = false;
  std::uint16_t pointSize = 0;
  std::u16string face;
  std::vector<Control> controls;
};

std::optional<long> coordinate(const Token& token) { return parse_integer(token.text, -32768, 32767); }

}  // namespace

bool CompileDialogSource(std::string_view source, const std::string& fileName, std::vector<std::byte>& data,
                         std::string& error) {
  Dialog dialog;
  std::istringstream lines{std::string(source)};
  std::string text;
  std::size_t lineNumber = 0;
  while (std::getline(lines, text)) {
    ++lineNumber;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos || text[first] == '#') continue;
    const auto fail = [&](const std::string& what) {
      error = fileName + ":" + std::to_string(lineNumber) + ": " + what + ": " + text;
      return false;
    };
    std::vector<Token> tokens;
    std::string reason;
    if (!tokenize(text, tokens, reason)) return fail(reason);
    const std::string& keyword = tokens[0].text;
    if (keyword != "DIALOG" && !dialog.hasFrame) return fail("DIALOG comes first");
    if (keyword == "DIALOG") {
      if (dialog.hasFrame) return fail("a second DIALOG");
      if (tokens.size() != 5) return fail("expected DIALOG x y cx cy");
      auto x = coordinate(tokens[1]), y = coordinate(tokens[2]), cx = coordinate(tokens[3]),
           cy = coordinate(tokens[4]);
      if (!x || !y || !cx || !cy || *cx < 0 || *cy < 0) return fail("bad rectangle");
      dialog.hasFrame = true;
      dialog.x = *x, dialog.y = *y, dialog.cx = *cx, dialog.cy = *cy;
    } else if (keyword == "STYLE" || keyword == "EXSTYLE") {
      if (!dialog.controls.empty()) return fail(keyword + " after the controls");
      std::uint32_t& target = keyword == "STYLE" ? dialog.style : dialog.exStyle;
      target = 0;
      if (!parse_style(tokens, 1, tokens.size(), target, reason)) return fail(reason);
    } else if (keyword == "CAPTION") {
      if (tokens.size() != 2 || !tokens[1].quoted) return fail("expected CAPTION \"text\"");
      if (!Utf8ToUtf16(tokens[1].text, dialog.caption)) return fail("invalid UTF-8");
    } else if (keyword == "FONT") {
      if (tokens.size() != 3 || !tokens[2].quoted) return fail("expected FONT <points> \"face\"");
      auto points = parse_integer(tokens[1].text, 1, 0xFFFF);
      if (!points) return fail("bad point size");
      dialog.hasFont = true;
      dialog.pointSize = static_cast<std::uint16_t>(*points);
      if (!Utf8ToUtf16(tokens[2].text, dialog.face)) return fail("invalid UTF-8");
    } else if (keyword == "CONTROL") {
      if (tokens.size() < 8 || !tokens[3].quoted) return fail("expected CONTROL id class \"text\" x y cx cy [style]");
      if (dialog.controls.size() == 0xFFFF) return fail("too many controls");
      Control control;
      auto id = parse_integer(tokens[1].text, -1, 0xFFFF);
      if (!id) return fail("bad control id " + tokens[1].text);
      control.id = static_cast<std::uint16_t>(*id == -1 ? 0xFFFF : *id);
      if (tokens[2].quoted) {
        if (tokens[2].text.empty() || !Utf8ToUtf16(tokens[2].text, control.className))
          return fail("bad class name");
      } else {
        for (const ClassAtom& row : kClassAtoms)
          if (tokens[2].text == row.name) control.atom = row.atom;
        if (control.atom == 0) return fail("unknown control class " + tokens[2].text);
      }
      if (!Utf8ToUtf16(tokens[3].text, control.text)) return fail("invalid UTF-8");
      auto x = coordinate(tokens[4]), y = coordinate(tokens[5]), cx = coordinate(tokens[6]),
           cy = coordinate(tokens[7]);
      if (!x || !y || !cx || !cy || *cx < 0 || *cy < 0) return fail("bad rectangle");
      control.x = *x, control.y = *y, control.cx = *cx, control.cy = *cy;
      std::size_t styleEnd = tokens.size();
      for (std::size_t i = 8; i < tokens.size(); ++i)
        if (tokens[i].text == "EXSTYLE" && !tokens[i].quoted) styleEnd = i;
      control.style = static_cast<std::uint32_t>(WS_CHILD | WS_VISIBLE);
      if (!parse_style(tokens, 8, styleEnd, control.style, reason)) return fail(reason);
      if (styleEnd < tokens.size()) {
        if (styleEnd + 1 == tokens.size()) return fail("EXSTYLE without a style");
        if (!parse_style(tokens, styleEnd + 1, tokens.size(), control.exStyle, reason)) return fail(reason);
      }
      dialog.controls.push_back(std::move(control));
    } else {
      return fail("unknown statement " + keyword);
    }
  }
  const auto failFile = [&](const std::string& what) {
    error = fileName + ": " + what;
    return false;
  };
  if (!dialog.hasFrame) return failFile("no DIALOG statement");
  if (dialog.hasFont != ((dialog.style & DS_SETFONT) != 0)) return failFile("FONT and DS_SETFONT go together");

  Writer out;
  out.Dword(dialog.style);
  out.Dword(dialog.exStyle);
  out.Word(static_cast<std::uint32_t>(dialog.controls.size()));
  for (long v : {dialog.x, dialog.y, dialog.cx, dialog.cy}) out.Word(static_cast<std::uint16_t>(v));
  out.Word(0);  // no menu
  out.Word(0);  // the dialog class
  out.Text(dialog.caption);
  if (dialog.hasFont) {
    out.Word(dialog.pointSize);
    out.Text(dialog.face);
  }
  for (const Control& control : dialog.controls) {
    out.AlignDword();
    out.Dword(control.style);
    out.Dword(control.exStyle);
    for (long v : {control.x, control.y, control.cx, control.cy}) out.Word(static_cast<std::uint16_t>(v));
    out.Word(control.id);
    if (control.atom != 0) {
      out.Word(0xFFFF);
      out.Word(control.atom);
    } else {
      out.Text(control.className);
    }
    out.Text(control.text);
    out.Word(0);  // no creation data
  }
  data = std::move(out.bytes());
  return true;
}

}  // namespace rescomp
