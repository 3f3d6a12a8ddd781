// The module as a user drives it from the host's command line: a host
// session of a chosen release and product with the test drawing open, the
// module loaded as arxload does, text typed at the command line, and what
// the command line, the popup and the registry show afterwards.
//
//   class MyScenario : public ModuleScenario {};
//   TEST_P(MyScenario, ...) {
//     Load();
//     EXPECT_THAT(Type("(vistamere)\n"), HasSubstr("(500 1 0 1 1 0 -1)"));
//   }
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

#include "cad/ed/command_line.h"
#include "cad/ed/command_processor.h"
#include "cad/rx/dynamic_linker.h"
#include "cad/rx/rx_dictionary.h"
#include "scenario/host_session.h"
#include "win32/message.h"

namespace hover_test {

struct ModuleCase {
  const char* name;
  const char* path;
  standin::HostVersion host;
  standin::HostProduct product;
};

inline void PrintTo(const ModuleCase& c, std::ostream* out) { *out << c.name; }

// Both builds, each in the full product.
inline constexpr ModuleCase kBothBuilds[] = {
    {"Release16", VISTAMERE_16_PATH, standin::HostVersion::k2006, standin::HostProduct::kAutoCAD},
    {"Release15", VISTAMERE_15_PATH, standin::HostVersion::k2002, standin::HostProduct::kAutoCAD},
};

// Both builds in both products.
inline constexpr ModuleCase kBothBuildsBothProducts[] = {
    {"Release16", VISTAMERE_16_PATH, standin::HostVersion::k2006, standin::HostProduct::kAutoCAD},
    {"Release15", VISTAMERE_15_PATH, standin::HostVersion::k2002, standin::HostProduct::kAutoCAD},
    {"Release16LT", VISTAMERE_16_PATH, standin::HostVersion::k2005, standin::HostProduct::kAutoCADLT},
    {"Release15LT", VISTAMERE_15_PATH, standin::HostVersion::k2000i, standin::HostProduct::kAutoCADLT},
};

inline std::string CaseName(const ::testing::TestParamInfo<ModuleCase>& info) { return info.param.name; }

inline bool IsFullProduct(const ModuleCase& c) { return c.product == standin::HostProduct::kAutoCAD; }

// The seven values the LISP function returns, as the command line printed
// the last such list in text; nullopt when text holds none.
inline std::optional<std::string> LastSettingsList(const std::string& text) {
  static const std::regex list(R"(\((-?\d+(?: -?\d+){6})\))");
  std::optional<std::string> last;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), list); it != std::sregex_iterator(); ++it)
    last = (*it)[0].str();
  return last;
}

class ModuleScenario : public ::testing::TestWithParam<ModuleCase> {
 protected:
  void SetUp() override {
    m_session = std::make_unique<HostSession>(GetParam().host, GetParam().product);
    m_session->OpenDrawing();
  }
  void TearDown() override {
    standin::SetIdleHandler(nullptr);
    if (IsLoaded()) {
      EXPECT_TRUE(acrxUnloadModule(GetParam().path));
    }
    m_session.reset();
  }

  // A fresh host session and profile, the module not loaded: for a table
  // whose rows each start from the beginning.
  void StartOver() {
    TearDown();
    SetUp();
  }

  // Loads the module as arxload does; the font it posts is taken at once.
  void Load() {
    ASSERT_TRUE(acrxLoadModule(GetParam().path, false));
    standin::RunPendingMessages();
  }
  void Unload() { EXPECT_TRUE(acrxUnloadModule(GetParam().path)); }
  bool IsLoaded() const { return acrxDynamicLinker->isModuleLoaded(GetParam().path); }

  // Types text at the command line and lets the host run it; returns what
  // the command line showed meanwhile.
  std::string Type(std::string_view text) {
    standin::clearCommandLine();
    standin::queueCommandInput(text);
    standin::RunPendingMessages();
    return standin::commandLineText();
  }

  // The settings list (vistamere) returns now, e.g. "(500 1 0 1 1 0 -1)".
  std::string Settings() { return LastSettingsList(Type("(vistamere)\n")).value_or("no list printed"); }

  StoredValue Stored(const char* name) const { return ReadStored(HKEY_CURRENT_USER, kSettingsPath, name); }

  HostSession& session() { return *m_session; }

 private:
  std::unique_ptr<HostSession> m_session;
};

}  // namespace hover_test
