// The command-line options: prompts and keywords from the string table, the
// answer applied through the application object.
#include "core/options_command.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/vistamere_app.h"
#include "describe/display_texts.h"
#include "host/host_environment.h"
#include "host/module_strings.h"
#include "hover/scope_popup.h"

namespace vistamere {

namespace {

// String-table ids: keywords as acedInitGet takes them, keywords as the
// prompts show them, and the prompt heads.
enum OptionText : UINT {
  kKeyFont = 96,
  kKeyEnable = 97,
  kKeyDisable = 98,
  kKeyOn = 99,
  kKeyOff = 100,
  kKeyTimer = 101,
  kKeyAutostart = 102,
  kKeyIcon = 103,
  kKeyShow = 104,
  kKeyHide = 105,
  kKeyPreserve = 106,
  kKeyYes = 107,
  kKeyNo = 108,
  kKeyNested = 109,

  kShownYes = 80,
  kShownNo = 81,
  kShownFont = 82,
  kShownEnable = 83,
  kShownDisable = 84,
  kShownTimer = 85,
  kShownAutostart = 86,
  kShownIcon = 87,
  kShownShow = 88,
  kShownHide = 89,
  kShownPreserve = 90,
  kShownNested = 91,

  kHeadOptions = 64,
  kHeadTimer = 65,
  kHeadAutostart = 66,
  kHeadIcon = 67,
  kHeadPreserve = 68,
  kHeadNested = 69,
};

// The keyword buffer: more than the host ever returns (132 characters).
constexpr std::size_t kKeywordBufferSize = 512;

const char* ModuleText(UINT id) { return LoadModuleString(id); }

std::string Join(std::initializer_list<const char*> words, const char* separator) {
  std::string text;
  for (const char* word : words) {
    if (!text.empty()) text += separator;
    text += word;
  }
  return text;
}

// "<first>/second" when the default is the first choice, "first/<second>"
// otherwise: the choice in angle brackets is what Enter takes.
std::string Choices(UINT first, UINT second, bool firstIsDefault) {
  const std::string slash = Text(kTextSlash);
  auto marked = [](UINT id) { return std::string(Text(kTextLess)) + ModuleText(id) + Text(kTextGreater); };
  return firstIsDefault ? marked(first) + slash + ModuleText(second)
                        : std::string(ModuleText(first)) + slash + marked(second);
}

// head, a space, the options in brackets (or parentheses), ":" and a space.
std::string Prompt(UINT head, const std::string& options, bool parentheses) {
  const TextId open = parentheses ? kTextOpenParen : kTextOpenBracket;
  const TextId close = parentheses ? kTextCloseParen : kTextCloseBracket;
  return std::string(ModuleText(head)) + Text(kTextBlank) + Text(open) + options + Text(close) + Text(kTextColon) +
         Text(kTextBlank);
}

// The Autostart keyword and its display entry exist only in the full
// product, which the demand loading it controls needs. Built on the first
// run: the product does not change while the module is loaded.
struct AutostartFragments {
  std::string keyword;  // "Autostart " or ""
  std::string shown;    // "Autostart/" or ""
};

const AutostartFragments& Fragments() {
  static const AutostartFragments fragments = [] {
    AutostartFragments f;
    if (IsProductAutoCAD()) {
      f.keyword = std::string(ModuleText(kKeyAutostart)) + Text(kTextBlank);
      f.shown = std::string(ModuleText(kShownAutostart)) + Text(kTextSlash);
    }
    return f;
  }();
  return fragments;
}

bool Is(const char* keyword, UINT id) { return std::strcmp(keyword, ModuleText(id)) == 0; }

// Asks one keyword prompt. RTNORM with the keyword in buffer, RTNONE for
// Enter, or the failure (the keyword list refused, cancel, error).
int AskKeyword(const std::string& keywords, const std::string& prompt, char (&buffer)[kKeywordBufferSize]) {
  if (acedInitGet(0, keywords.c_str()) != RTNORM) return RTERROR;
  buffer[0] = '\0';
  const int result = acedGetKword(prompt.c_str(), buffer);
  // The host never fills more than its own limit; the last byte stays a
  // terminator whatever it wrote.
  buffer[kKeywordBufferSize - 1] = '\0';
  return result;
}

// A yes/no sub-prompt: Enter negates the current value, a keyword sets
// on when it is one of the "on" keywords and off otherwise.
template <typename Setter>
void AskToggle(bool current, Setter set, const std::string& keywords, const std::string& prompt,
               std::initializer_list<UINT> onKeywords) {
  char buffer[kKeywordBufferSize];
  const int result = AskKeyword(keywords, prompt, buffer);
  if (result == RTNONE) {
    set(!current);
  } else if (result == RTNORM) {
    bool on = false;
    for (UINT id : onKeywords) on = on || Is(buffer, id);
    set(on);
  }
}

void AskAutostart(VistamereApp& app) {
  const std::string keywords = Join(
      {ModuleText(kKeyEnable), ModuleText(kKeyDisable), ModuleText(kKeyOn), ModuleText(kKeyOff)}, Text(kTextBlank));
  const std::string prompt = Prompt(kHeadAutostart, Choices(kShownEnable, kShownDisable, !app.AutoLoad()), true);
  AskToggle(app.AutoLoad(), [&](bool on) { app.SetAutoLoad(on); }, keywords, prompt, {kKeyEnable, kKeyOn});
}

void AskIcon(VistamereApp& app) {
  const std::string keywords =
      Join({ModuleText(kKeyShow), ModuleText(kKeyHide), ModuleText(kKeyOn), ModuleText(kKeyOff)}, Text(kTextBlank));
  const std::string prompt = Prompt(kHeadIcon, Choices(kShownShow, kShownHide, !app.ShowButton()), false);
  AskToggle(app.ShowButton(), [&](bool on) { app.SetShowButton(on); }, keywords, prompt, {kKeyShow, kKeyOn});
}

void AskPreserve(VistamereApp& app) {
  // The question is about preserving: "No" makes the pick invasive.
  const std::string keywords = Join({ModuleText(kKeyYes), ModuleText(kKeyNo)}, Text(kTextBlank));
  const std::string prompt = Prompt(kHeadPreserve, Choices(kShownYes, kShownNo, app.Invasive()), false);
  AskToggle(app.Invasive(), [&](bool invasive) { app.SetInvasive(invasive); }, keywords, prompt, {kKeyNo});
}

void AskNested(VistamereApp& app) {
  const std::string keywords = Join({ModuleText(kKeyYes), ModuleText(kKeyNo)}, Text(kTextBlank));
  const std::string prompt = Prompt(kHeadNested, Choices(kShownYes, kShownNo, !app.DefaultShowNested()), false);
  AskToggle(app.DefaultShowNested(), [&](bool on) { app.SetDefaultShowNested(on); }, keywords, prompt, {kKeyYes});
}

void AskTimer(VistamereApp& app) {
  char current[16];
  std::snprintf(current, sizeof current, "%d", app.TimerInterval());
  const std::string prompt = std::string(Text(kTextLineBreak)) + ModuleText(kHeadTimer) + Text(kTextBlank) +
                             Text(kTextLess) + current + Text(kTextGreater) + Text(kTextColon) + Text(kTextBlank);
  // The host refuses negative values itself and asks again.
  if (acedInitGet(RSG_NONEG, nullptr) != RTNORM) return;
  int value = 0;
  if (acedGetInt(prompt.c_str(), &value) == RTNORM) app.SetTimerInterval(value);
}

void ChooseFont(VistamereApp& app) {
  LOGFONTA font{};
  app.LoadFont(font);
  if (app.Popup()->ChoosePopupFont(font)) app.SaveFont(font);
}

void SetEnabledAndHide(VistamereApp& app, bool enabled) {
  app.SetEnabled(enabled);
  app.RestartHover(false);
}

}  // namespace

void RunOptionsCommand(VistamereApp& app) {
  ModuleResourceScope resources;
  const AutostartFragments& fragments = Fragments();
  const char* blank = Text(kTextBlank);
  const std::string keywords =
      Join({ModuleText(kKeyPreserve), ModuleText(kKeyFont), ModuleText(kKeyEnable), ModuleText(kKeyDisable)}, blank) +
      blank + fragments.keyword +
      Join({ModuleText(kKeyOn), ModuleText(kKeyOff), ModuleText(kKeyIcon), ModuleText(kKeyShow), ModuleText(kKeyHide),
            ModuleText(kKeyTimer), ModuleText(kKeyNested), ModuleText(kKeyYes), ModuleText(kKeyNo)},
           blank);
  const char* slash = Text(kTextSlash);
  const std::string options = fragments.shown +
                              Join({ModuleText(kShownIcon), ModuleText(kShownPreserve), ModuleText(kShownFont),
                                    ModuleText(kShownTimer), ModuleText(kShownNested)},
                                   slash) +
                              slash + Choices(kShownEnable, kShownDisable, !app.Enabled());
  char keyword[kKeywordBufferSize];
  const int result = AskKeyword(keywords, Prompt(kHeadOptions, options, false), keyword);
  if (result == RTNONE) {
    SetEnabledAndHide(app, !app.Enabled());
    return;
  }
  if (result != RTNORM) return;

  if (Is(keyword, kKeyEnable) || Is(keyword, kKeyOn)) {
    SetEnabledAndHide(app, true);
  } else if (Is(keyword, kKeyDisable) || Is(keyword, kKeyOff)) {
    SetEnabledAndHide(app, false);
  } else if (Is(keyword, kKeyYes)) {
    app.SetInvasive(false);
  } else if (Is(keyword, kKeyNo)) {
    app.SetInvasive(true);
  } else if (Is(keyword, kKeyShow)) {
    app.SetShowButton(true);
  } else if (Is(keyword, kKeyHide)) {
    app.SetShowButton(false);
  } else if (Is(keyword, kKeyAutostart)) {
    AskAutostart(app);
  } else if (Is(keyword, kKeyIcon)) {
    AskIcon(app);
  } else if (Is(keyword, kKeyPreserve)) {
    AskPreserve(app);
  } else if (Is(keyword, kKeyNested)) {
    AskNested(app);
  } else if (Is(keyword, kKeyFont)) {
    ChooseFont(app);
  } else if (Is(keyword, kKeyTimer)) {
    AskTimer(app);
  }
}

}  // namespace vistamere
