// The settings store: what each stored value loads as, the font record and
// its face name, what a load writes back, and the host's demand-load flags.
#include "core/settings_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/vistamere_app.h"
#include "hover/scope_popup.h"
#include "support/current_drawing.h"
#include "vistamere/hover/hover_fixture.h"

namespace vistamere::test {
namespace {

using hover_test::kSettingsPath;
using hover_test::ReadStored;
using hover_test::StoreDword;
using hover_test::StoreString;

class SettingsStore : public HoverFixture {
 protected:
  static void ClearSettings() {
    RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsPath);
    ASSERT_FALSE(ReadStored(HKEY_CURRENT_USER, kSettingsPath, "Enabled").exists);
  }
  static DWORD Stored(const char* name) { return ReadStored(HKEY_CURRENT_USER, kSettingsPath, name).AsDword(); }
};

TEST_F(SettingsStore, StoredValuesLoadAsTheirSettingsSay) {
  struct Case {
    const char* name;
    std::function<void()> store;
    std::function<void(VistamereApp&)> check;
  };
  const std::vector<Case> kCases = {
      {"Enabled 0 loads as false", [] { StoreDword(HKEY_CURRENT_USER, kSettingsPath, "Enabled", 0); },
       [](VistamereApp& app) { EXPECT_FALSE(app.Enabled()); }},
      {"Enabled 2 loads as true", [] { StoreDword(HKEY_CURRENT_USER, kSettingsPath, "Enabled", 2); },
       [](VistamereApp& app) {
         EXPECT_TRUE(app.Enabled());
         EXPECT_EQ(Stored("Enabled"), 1u);
       }},
      {"DefaultShowNested 1 loads as true", [] { StoreDword(HKEY_CURRENT_USER, kSettingsPath, "DefaultShowNested", 1); },
       [](VistamereApp& app) { EXPECT_TRUE(app.DefaultShowNested()); }},
      {"DefaultShowNested 2 loads as false",
       [] { StoreDword(HKEY_CURRENT_USER, kSettingsPath, "DefaultShowNested", 2); },
       [](VistamereApp& app) {
         EXPECT_FALSE(app.DefaultShowNested());
         EXPECT_EQ(Stored("DefaultShowNested"), 0u);
       }},
      {"Invasive 0 loads as false", [] { StoreDword(HKEY_CURRENT_USER, kSettingsPath, "Invasive", 0); },
       [](VistamereApp& app) { EXPECT_FALSE(app.Invasive()); }},
      {"ShowButton 0 loads as false", [] { StoreDword(HKEY_CURRENT_USER, kSettingsPath, "ShowButton", 0); },
       [](VistamereApp& app) { EXPECT_FALSE(app.ShowButton()); }},
      {"AutoLoad 0 loads as false", [] { StoreDword(HKEY_CURRENT_USER, kSettingsPath, "AutoLoad", 0); },
       [](VistamereApp& app) { EXPECT_FALSE(app.AutoLoad()); }},
      {"ButtonPosition 40", [] { StoreDword(HKEY_CURRENT_USER, kSettingsPath, "ButtonPosition", 40); },
       [](VistamereApp& app) { EXPECT_EQ(app.ButtonPosition(), 40); }},
      {"TimerInterval 750", [] { StoreDword(HKEY_CURRENT_USER, kSettingsPath, "TimerInterval", 750); },
       [](VistamereApp& app) { EXPECT_EQ(app.TimerInterval(), 750); }},
      {"TimerInterval as a string is ignored and not rewritten",
       [] { StoreString(HKEY_CURRENT_USER, kSettingsPath, "TimerInterval", "750"); },
       [](VistamereApp& app) {
         EXPECT_EQ(app.TimerInterval(), 500);
         EXPECT_EQ(ReadStored(HKEY_CURRENT_USER, kSettingsPath, "TimerInterval").type, static_cast<DWORD>(REG_SZ));
       }},
      {"only a face name stored: every setting written with its default",
       [] { StoreString(HKEY_CURRENT_USER, kSettingsPath, "FontTypeface", "Verdana"); },
       [](VistamereApp& app) {
         const struct {
           const char* name;
           DWORD value;
         } kWritten[] = {{"Enabled", 1},  {"ShowButton", 1},        {"ButtonPosition", 0xFFFFFFFF},
                         {"Invasive", 1}, {"DefaultShowNested", 0}, {"AutoLoad", 1}};
         for (const auto& w : kWritten) {
           SCOPED_TRACE(w.name);
           EXPECT_EQ(Stored(w.name), w.value);
         }
         // The interval is missing, so the field keeps 500, and it is not written.
         EXPECT_FALSE(ReadStored(HKEY_CURRENT_USER, kSettingsPath, "TimerInterval").exists);
         EXPECT_EQ(app.TimerInterval(), 500);
         EXPECT_EQ(app.ButtonPosition(), -1);
         EXPECT_EQ(ReadStored(HKEY_CURRENT_USER, kSettingsPath, "FontTypeface").AsString(), "Verdana");
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ClearSettings();
    c.store();
    VistamereApp app;
    app.Popup();
    app.LoadSettings();
    standin::RunPendingMessages();
    c.check(app);
  }
}

TEST_F(SettingsStore, FirstStartKeepsTheBuiltInFontAndWritesItsFiveValues) {
  ClearSettings();
  VistamereApp app;
  app.Popup();
  app.LoadSettings();
  standin::RunPendingMessages();
  EXPECT_EQ(ReadStored(HKEY_CURRENT_USER, kSettingsPath, "FontTypeface").AsString(), "Arial");
  EXPECT_EQ(Stored("FontHeight"), static_cast<DWORD>(-13));
  EXPECT_EQ(Stored("FontWeight"), 400u);
  EXPECT_EQ(Stored("FontItalic"), 0u);
  EXPECT_EQ(Stored("FontFamily"), 0u);
  EXPECT_FALSE(ReadStored(HKEY_CURRENT_USER, kSettingsPath, "CharacterSet").exists);
  // A missing interval leaves the field alone and is not written.
  EXPECT_FALSE(ReadStored(HKEY_CURRENT_USER, kSettingsPath, "TimerInterval").exists);
  EXPECT_EQ(Stored("Enabled"), 1u);
  LOGFONTA font{};
  app.Popup()->GetPopupFont(font);
  EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(font.lfHeight, -13);
}

TEST_F(SettingsStore, FontRecordTakesStoredValuesOrTheirDefaults) {
  struct Case {
    const char* name;
    std::function<void()> store;
    const char* face;
    LONG height;
    LONG weight;
    BYTE italic;
    BYTE family;
    BYTE charSet;
  };
  const std::vector<Case> kCases = {
      {"nothing stored but the key", [] { StoreDword(HKEY_CURRENT_USER, kSettingsPath, "Enabled", 1); }, "Arial", -12,
       400, 0, 34, ANSI_CHARSET},
      {"empty face", [] { StoreString(HKEY_CURRENT_USER, kSettingsPath, "FontTypeface", ""); }, "Arial", -12, 400, 0,
       34, ANSI_CHARSET},
      {"every value",
       [] {
         StoreString(HKEY_CURRENT_USER, kSettingsPath, "FontTypeface", "Tahoma");
         StoreDword(HKEY_CURRENT_USER, kSettingsPath, "FontHeight", static_cast<DWORD>(-17));
         StoreDword(HKEY_CURRENT_USER, kSettingsPath, "FontWeight", 700);
         StoreDword(HKEY_CURRENT_USER, kSettingsPath, "FontItalic", 1);
         StoreDword(HKEY_CURRENT_USER, kSettingsPath, "FontFamily", 0x31);
         StoreDword(HKEY_CURRENT_USER, kSettingsPath, "CharacterSet", GB2312_CHARSET);
       },
       "Tahoma", -17, 700, 1, 0x31, GB2312_CHARSET},
      {"italic 255 is italic", [] { StoreDword(HKEY_CURRENT_USER, kSettingsPath, "FontItalic", 255); }, "Arial", -12,
       400, 1, 34, ANSI_CHARSET},
      {"italic of another type is not", [] { StoreString(HKEY_CURRENT_USER, kSettingsPath, "FontItalic", "1"); },
       "Arial", -12, 400, 0, 34, ANSI_CHARSET},
      {"a positive cell height", [] { StoreDword(HKEY_CURRENT_USER, kSettingsPath, "FontHeight", 20); }, "Arial", 20,
       400, 0, 34, ANSI_CHARSET},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ClearSettings();
    c.store();
    VistamereApp app;
    app.Popup();
    LOGFONTA font{};
    app.LoadFont(font);
    EXPECT_STREQ(font.lfFaceName, c.face);
    EXPECT_EQ(font.lfHeight, c.height);
    EXPECT_EQ(font.lfWeight, c.weight);
    EXPECT_EQ(font.lfItalic, c.italic);
    EXPECT_EQ(font.lfPitchAndFamily, c.family);
    EXPECT_EQ(font.lfCharSet, c.charSet);
    // The rest comes from the popup's font.
    EXPECT_EQ(font.lfQuality, PROOF_QUALITY);
  }
}

TEST_F(SettingsStore, LongFaceNamesAreCutOnACharacterBoundary) {
  const std::string wide = "\xB2\xE3";  // one character of code page 936
  struct Case {
    const char* name;
    LANGID language;
    std::string face;
    std::string loaded;
  };
  const std::vector<Case> kCases = {
      {"31 bytes fit", 1033, std::string(31, 'F'), std::string(31, 'F')},
      {"32 bytes are cut to 31", 1033, std::string(32, 'F'), std::string(31, 'F')},
      {"a double-byte character across the cut is left out", 2052, std::string(30, 'F') + wide + "G",
       std::string(30, 'F')},
      {"a double-byte character before the cut is kept", 2052, std::string(29, 'F') + wide + "GG",
       std::string(29, 'F') + wide},
      {"the same bytes in code page 1252 are two characters", 1033, std::string(30, 'F') + wide + "G",
       std::string(30, 'F') + wide.substr(0, 1)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CodePageScope codePage(c.language);
    ClearSettings();
    StoreString(HKEY_CURRENT_USER, kSettingsPath, "FontTypeface", c.face);
    VistamereApp app;
    app.Popup();
    LOGFONTA font{};
    std::memset(font.lfFaceName, 'X', sizeof font.lfFaceName);
    app.LoadFont(font);
    EXPECT_EQ(std::string(font.lfFaceName), c.loaded);
  }
}

TEST_F(SettingsStore, WithoutTheSettingsKeyTheRecordKeepsThePopupsFontOrTheCallersOwn) {
  ClearSettings();
  {
    VistamereApp app;  // no popup yet
    LOGFONTA font{};
    font.lfHeight = 99;
    std::strcpy(font.lfFaceName, "Caller");
    app.LoadFont(font);
    EXPECT_EQ(font.lfHeight, 99);
    EXPECT_STREQ(font.lfFaceName, "Caller");
  }
  VistamereApp app;
  app.Popup();
  LOGFONTA font{};
  app.LoadFont(font);
  EXPECT_EQ(font.lfHeight, -13);
  EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
  // Loading the font creates no Settings key.
  EXPECT_FALSE(ReadStored(HKEY_CURRENT_USER, kSettingsPath, "FontTypeface").exists);
}

TEST_F(SettingsStore, SaveFontGivesThePopupTheFontAndStoresFiveValues) {
  ClearSettings();
  VistamereApp app;
  app.Popup();
  LOGFONTA font{};
  app.Popup()->GetPopupFont(font);
  std::strcpy(font.lfFaceName, "Courier New");
  font.lfHeight = -21;
  font.lfWeight = 600;
  font.lfItalic = 1;
  font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  font.lfCharSet = GB2312_CHARSET;
  app.SaveFont(font);
  EXPECT_EQ(ReadStored(HKEY_CURRENT_USER, kSettingsPath, "FontTypeface").AsString(), "Courier New");
  EXPECT_EQ(Stored("FontHeight"), static_cast<DWORD>(-21));
  EXPECT_EQ(Stored("FontWeight"), 600u);
  EXPECT_EQ(Stored("FontItalic"), 1u);
  EXPECT_EQ(Stored("FontFamily"), static_cast<DWORD>(FIXED_PITCH | FF_MODERN));
  EXPECT_FALSE(ReadStored(HKEY_CURRENT_USER, kSettingsPath, "CharacterSet").exists);
  standin::RunPendingMessages();
  LOGFONTA now{};
  app.Popup()->GetPopupFont(now);
  EXPECT_STREQ(now.lfFaceName, "Courier New");
  EXPECT_EQ(now.lfCharSet, GB2312_CHARSET);
}

TEST_F(SettingsStore, WritingASettingCreatesTheKeysAgain) {
  RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsPath);
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Quorvane\\Vistamere\\3.0");
  WriteSetting("TimerInterval", 640);
  EXPECT_EQ(Stored("TimerInterval"), 640u);
  EXPECT_EQ(ReadStored(HKEY_CURRENT_USER, kSettingsPath, "TimerInterval").type, static_cast<DWORD>(REG_DWORD));
}

TEST_F(SettingsStore, DemandLoadFlagsOnlyUnderTheMachineAreNotConsulted) {
  VistamereApp app;
  ASSERT_EQ(standin::SetRegistryProfile(session().profile().directory(), standin::RegistryUser::kAdministrator),
            ERROR_SUCCESS);
  StoreDword(HKEY_LOCAL_MACHINE, app.AppKeyPath(), "LoadCtrls", 14);
  ASSERT_EQ(standin::SetRegistryProfile(session().profile().directory(), standin::RegistryUser::kStandard),
            ERROR_SUCCESS);
  app.UpdateLoadCtrls();
  EXPECT_EQ(ReadStored(HKEY_CURRENT_USER, app.AppKeyPath(), "LoadCtrls").AsDword(), 2u);
  EXPECT_EQ(ReadStored(HKEY_LOCAL_MACHINE, app.AppKeyPath(), "LoadCtrls").AsDword(), 14u);
}

}  // namespace
}  // namespace vistamere::test
