// The settings as the registry holds them after the module has started in
// the host: the first start writes the defaults, later starts apply what is
// stored, and the host's demand-load flags follow AutoLoad.
#include <gtest/gtest.h>

#include <string>

#include "cad/rx/dynamic_linker.h"
#include "cad/rx/product_key.h"
#include "scenario/host_session.h"

namespace hover_test {
namespace {

struct Release {
  const char* name;
  const char* path;
  standin::HostVersion host;
};

void PrintTo(const Release& release, std::ostream* out) { *out << release.name; }

const Release kReleases[] = {
    {"Release16", VISTAMERE_16_PATH, standin::HostVersion::k2006},
    {"Release15", VISTAMERE_15_PATH, standin::HostVersion::k2002},
};

std::string AppKeyPath() { return std::string(acrxProductKey()) + "\\Applications\\Vistamere"; }

// The font the popup draws with now.
LOGFONTA PopupFont(HWND popup) {
  LOGFONTA font{};
  GetObjectA(reinterpret_cast<HGDIOBJ>(SendMessageA(popup, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

class SettingsScenario : public ::testing::TestWithParam<Release> {
 protected:
  void SetUp() override { m_session = std::make_unique<HostSession>(GetParam().host); }
  void TearDown() override { m_session.reset(); }

  // The module's start and stop in the host; messages are run in between so
  // that the posted font is taken.
  void Start() {
    ASSERT_TRUE(acrxLoadModule(GetParam().path, false));
    standin::RunPendingMessages();
  }
  void Stop() { EXPECT_TRUE(acrxUnloadModule(GetParam().path)); }

  HostSession& session() { return *m_session; }
  bool IsRelease16() const { return GetParam().host == standin::HostVersion::k2006; }

 private:
  std::unique_ptr<HostSession> m_session;
};

INSTANTIATE_TEST_SUITE_P(BothReleases, SettingsScenario, ::testing::ValuesIn(kReleases),
                         [](const ::testing::TestParamInfo<Release>& info) { return std::string(info.param.name); });

struct StoredDword {
  const char* name;
  DWORD value;
};

TEST_P(SettingsScenario, FirstStartWritesEveryDefaultAndKeepsTheBuiltInFont) {
  Start();
  const StoredDword kDefaults[] = {
      {"Enabled", 1},           {"ShowButton", 1},  {"ButtonPosition", 0xFFFFFFFF},
      {"Invasive", 1},        {"DefaultShowNested", 0}, {"AutoLoad", 1},    {"FontHeight", static_cast<DWORD>(-13)},
      {"FontWeight", 400},    {"FontItalic", 0},        {"FontFamily", 0},
  };
  for (const StoredDword& d : kDefaults) {
    SCOPED_TRACE(d.name);
    const StoredValue value = ReadStored(HKEY_CURRENT_USER, kSettingsPath, d.name);
    ASSERT_TRUE(value.exists);
    EXPECT_EQ(value.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(value.AsDword(), d.value);
  }
  // A missing interval leaves the setting at 500 and is not written.
  EXPECT_FALSE(ReadStored(HKEY_CURRENT_USER, kSettingsPath, "TimerInterval").exists);
  const StoredValue face = ReadStored(HKEY_CURRENT_USER, kSettingsPath, "FontTypeface");
  EXPECT_EQ(face.type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(face.AsString(), "Arial");
  EXPECT_FALSE(ReadStored(HKEY_CURRENT_USER, kSettingsPath, "CharacterSet").exists);
  // The start-up bit of the host's demand loading is set; the release-16
  // build registered for loading on command and on request as well.
  EXPECT_EQ(ReadStored(HKEY_CURRENT_USER, AppKeyPath().c_str(), "LoadCtrls").AsDword(), IsRelease16() ? 14u : 2u);

  // Text in the host's code page: the built-in font takes the default
  // character set, not the OEM one.
  const LOGFONTA font = PopupFont(session().Popup());
  EXPECT_STREQ(font.lfFaceName, "Arial");
  EXPECT_EQ(font.lfHeight, -13);
  EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(font.lfQuality, PROOF_QUALITY);
  Stop();
}

TEST_P(SettingsScenario, LaterStartsApplyTheStoredFontAndSettings) {
  Start();
  Stop();
  StoreString(HKEY_CURRENT_USER, kSettingsPath, "FontTypeface", "Times New Roman");
  StoreDword(HKEY_CURRENT_USER, kSettingsPath, "FontHeight", static_cast<DWORD>(-16));
  StoreDword(HKEY_CURRENT_USER, kSettingsPath, "FontItalic", 255);
  StoreDword(HKEY_CURRENT_USER, kSettingsPath, "TimerInterval", 750);
  Start();
  LOGFONTA font = PopupFont(session().Popup());
  EXPECT_STREQ(font.lfFaceName, "Times New Roman");
  EXPECT_EQ(font.lfHeight, -16);
  EXPECT_EQ(font.lfItalic, 1);
  // No stored character set: ANSI, which shows text in the host's code page.
  EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
  EXPECT_EQ(ReadStored(HKEY_CURRENT_USER, kSettingsPath, "FontItalic").AsDword(), 1u);
  Stop();

  // A stored character set is kept.
  StoreDword(HKEY_CURRENT_USER, kSettingsPath, "CharacterSet", GB2312_CHARSET);
  Start();
  font = PopupFont(session().Popup());
  EXPECT_EQ(font.lfCharSet, GB2312_CHARSET);
  Stop();

  // The stored interval is the rest time.
  session().OpenDrawing();
  Start();
  session().RestOn(kOnLine);
  standin::AdvanceClock(749);
  EXPECT_FALSE(session().PopupShown());
  standin::AdvanceClock(1);
  EXPECT_TRUE(session().PopupShown());
  Stop();
}

TEST_P(SettingsScenario, DemandLoadFlagsFollowAutoLoad) {
  struct Case {
    const char* name;
    DWORD autoLoad;
    bool storeFlags;
    DWORD type;
    DWORD flags;
    DWORD expected;
  };
  // Without flags the release-16 build's registration writes 14 first.
  const DWORD none = IsRelease16() ? 12 : 0;
  const Case kCases[] = {
      {"off clears the start-up bit", 0, true, REG_DWORD, 14, 12},
      {"on sets it", 1, true, REG_DWORD, 12, 14},
      {"on keeps it", 1, true, REG_DWORD, 14, 14},
      {"no flags yet, on", 1, false, REG_DWORD, 0, none | 2},
      {"no flags yet, off", 0, false, REG_DWORD, 0, none},
      // A value of another type counts as missing: never all 32 flags.
      {"flags of the wrong type, on", 1, true, REG_SZ, 0, 2},
      {"flags of the wrong type, off", 0, true, REG_SZ, 0, 0},
  };
  const std::string appKey = AppKeyPath();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The registration's Commands first: a key with subkeys stays.
    RegDeleteKeyA(HKEY_CURRENT_USER, (appKey + "\\Commands").c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, appKey.c_str());
    StoreDword(HKEY_CURRENT_USER, kSettingsPath, "AutoLoad", c.autoLoad);
    if (c.storeFlags && c.type == REG_DWORD) StoreDword(HKEY_CURRENT_USER, appKey.c_str(), "LoadCtrls", c.flags);
    if (c.storeFlags && c.type == REG_SZ) StoreString(HKEY_CURRENT_USER, appKey.c_str(), "LoadCtrls", "14");
    Start();
    const StoredValue flags = ReadStored(HKEY_CURRENT_USER, appKey.c_str(), "LoadCtrls");
    EXPECT_EQ(flags.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(flags.AsDword(), c.expected);
    Stop();
  }
}

TEST(SettingsScenarioLt, OnAutoCadLtTheDemandLoadFlagsAreLeftAlone) {
  HostSession session(standin::HostVersion::k2006, standin::HostProduct::kAutoCADLT);
  const std::string appKey = AppKeyPath();
  StoreDword(HKEY_CURRENT_USER, appKey.c_str(), "LoadCtrls", 12);
  ASSERT_TRUE(acrxLoadModule(VISTAMERE_16_PATH, false));
  EXPECT_EQ(ReadStored(HKEY_CURRENT_USER, appKey.c_str(), "LoadCtrls").AsDword(), 12u);
  EXPECT_EQ(ReadStored(HKEY_CURRENT_USER, kSettingsPath, "AutoLoad").AsDword(), 1u);
  EXPECT_TRUE(acrxUnloadModule(VISTAMERE_16_PATH));
}

}  // namespace
}  // namespace hover_test
