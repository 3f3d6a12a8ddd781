// The module loaded in the host by a user who may register COM servers
// (an administrator), with COM entered on the host's thread, for the tests
// that drive the module as an automation client does.
//
//   class MyAutomation : public AutomationScenario {};
//   TEST_P(MyAutomation, ...) {
//     LateBound app = Application();
//     EXPECT_EQ(app.Put("TimerInterval", Long(750)), S_OK);
//   }
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "automation/vistamere_lib.h"
#include "scenario/automation_client.h"
#include "scenario/module_scenario.h"

namespace hover_test {

class AutomationScenario : public ModuleScenario {
 protected:
  void SetUp() override {
    ModuleScenario::SetUp();
    // The machine's classes are writable for an administrator only.
    ASSERT_EQ(standin::SetRegistryProfile(session().profile().directory(), standin::RegistryUser::kAdministrator),
              ERROR_SUCCESS);
    m_liveObjects = standin::LiveComObjects();
    // The host's thread is in COM already; the client enters once more.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    m_comEntered = true;
  }
  void TearDown() override {
    if (IsLoaded()) Unload();
    // COM's own reference on the module goes last: only then does the
    // module leave the process and its application object go.
    LeaveCom();
    ModuleScenario::TearDown();
    EXPECT_EQ(standin::LiveComObjects(), m_liveObjects) << "COM objects were left behind";
  }

  // The module leaves COM's hands: after this no object of it may be used.
  // The application object keeps itself while the module lives, so COM
  // frees the module only as the host's own apartment ends: as the host
  // exits.
  void LeaveCom() {
    if (m_comEntered) CoUninitialize();
    m_comEntered = false;
    standin::stopHost();
  }

  // Vistamere.Application as a late-bound client creates it.
  LateBound Application() {
    HRESULT hr = E_FAIL;
    LateBound app(CreateByProgId(u"Vistamere.Application", &hr));
    EXPECT_EQ(hr, S_OK);
    return app;
  }
  // Its ScopeWindow property.
  LateBound ScopeWindow(const LateBound& app) {
    standin::UniqueVariant window = app.Get("ScopeWindow");
    EXPECT_EQ(window->vt, VT_DISPATCH);
    if (window->vt != VT_DISPATCH) return LateBound();
    return LateBound(standin::ComPtr<IDispatch>(window->pdispVal));
  }

  // The font the popup window draws with now.
  LOGFONTA PopupFont() {
    LOGFONTA font{};
    HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(SendMessageA(session().Popup(), WM_GETFONT, 0, 0));
    EXPECT_NE(handle, nullptr);
    if (handle != nullptr) {
      EXPECT_EQ(GetObjectA(handle, sizeof font, &font), static_cast<int>(sizeof font));
    }
    return font;
  }

 private:
  long m_liveObjects = 0;
  bool m_comEntered = false;
};

}  // namespace hover_test
