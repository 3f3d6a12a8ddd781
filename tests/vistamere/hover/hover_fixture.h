// The fixture of the module's hover tests: the host of this build's release
// with the test drawing open, the popup's window class registered again
// after the window system was reset, the protocol class, and the one
// application object put back to its default settings.
//
//   TEST_F(HoverFixture, ...) {
//     ASSERT_TRUE(App().Startup());
//     session().RestOn(hover_test::kOnLine);
//     standin::AdvanceClock(500);
//     EXPECT_TRUE(session().PopupShown());
//   }
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/vistamere_app.h"
#include "describe/describer_table.h"
#include "describe/vistamere_px.h"
#include "host/host_environment.h"
#include "host/host_release.h"
#include "hover/scope_popup.h"
#include "scenario/host_session.h"

namespace vistamere::test {

inline standin::HostVersion HostOfThisBuild() {
  return kHostRelease >= 16 ? standin::HostVersion::k2006 : standin::HostVersion::k2002;
}

// The settings a fresh module starts with.
inline void ResetSettings(VistamereApp& app) {
  app.SetTimerInterval(500);
  app.SetEnabled(true);
  app.SetDefaultShowNested(false);
  app.SetInvasive(true);
  app.SetForced(false);
}

class HoverFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    m_session = std::make_unique<hover_test::HostSession>(HostOfThisBuild());
    ForgetHostInformation();
    ASSERT_TRUE(RegisterScopeWindowClass());
    VistamerePX::rxInit();
    m_session->OpenDrawing();
    ResetSettings(App());
  }
  void TearDown() override {
    if (m_describers != nullptr) m_describers->Destroy();
    m_describers.reset();
    App().Shutdown();
    ResetSettings(App());
    m_session.reset();
    ForgetHostInformation();
  }

  hover_test::HostSession& session() { return *m_session; }

  // The built-in describers, for tests that describe without running the
  // application's Startup (which makes its own).
  void CreateDescribers() {
    m_describers = std::make_unique<DescriberTable>();
    ASSERT_TRUE(m_describers->Create());
  }

 private:
  std::unique_ptr<hover_test::HostSession> m_session;
  std::unique_ptr<DescriberTable> m_describers;
};

}  // namespace vistamere::test
