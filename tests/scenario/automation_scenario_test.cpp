// The automation objects as a client program drives them: Vistamere.Application
// created through the registry the module wrote, its settings changed and
// read back from the registry, the scope window shown and hidden, fonts set,
// and the Destroyed events when the module goes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cad/ed/host_commands.h"
#include "scenario/automation_scenario.h"

namespace hover_test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class Automation : public AutomationScenario {};

INSTANTIATE_TEST_SUITE_P(BothBuilds, Automation, ::testing::ValuesIn(kBothBuilds), CaseName);

TEST_P(Automation, EveryClientGetsTheOneApplicationObject) {
  Load();
  LateBound first = Application();
  LateBound second = Application();
  ASSERT_TRUE(first && second);
  standin::ComPtr<IUnknown> firstIdentity, secondIdentity;
  ASSERT_EQ(first.object()->QueryInterface(IID_IUnknown, firstIdentity.put_void()), S_OK);
  ASSERT_EQ(second.object()->QueryInterface(IID_IUnknown, secondIdentity.put_void()), S_OK);
  EXPECT_EQ(firstIdentity.get(), secondIdentity.get());

  // What one client puts the other reads.
  EXPECT_EQ(first.Put("TimerInterval", Long(1234)), S_OK);
  EXPECT_EQ(second.Get("TimerInterval")->lVal, 1234);

  // The application cannot be aggregated; extenders are one per request.
  standin::ComPtr<IUnknown> aggregated;
  EXPECT_EQ(CoCreateInstance(CLSID_Application, firstIdentity.get(), CLSCTX_INPROC_SERVER, IID_IUnknown,
                             aggregated.put_void()),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(aggregated.get(), nullptr);
  LateBound extender1(CreateByProgId(u"Vistamere.Extender"));
  LateBound extender2(CreateByProgId(u"Vistamere.Extender"));
  ASSERT_TRUE(extender1 && extender2);
  EXPECT_NE(extender1.object(), extender2.object());
}

TEST_P(Automation, BooleanSettingsTakeOnlyMinusOneAsTrue) {
  struct Row {
    const char* name;
    const char* property;
    VARIANT_BOOL put;
    const char* registryValue;
    DWORD stored;
    VARIANT_BOOL read;
  };
  constexpr Row kRows[] = {
      {"Enabled off", "Enabled", VARIANT_FALSE, "Enabled", 0, VARIANT_FALSE},
      {"Enabled on", "Enabled", VARIANT_TRUE, "Enabled", 1, VARIANT_TRUE},
      // 1 is not VARIANT_TRUE: the application is switched off.
      {"Enabled with 1", "Enabled", 1, "Enabled", 0, VARIANT_FALSE},
      {"DefaultNested on", "DefaultNested", VARIANT_TRUE, "DefaultShowNested", 1, VARIANT_TRUE},
      {"DefaultNested with 1", "DefaultNested", 1, "DefaultShowNested", 0, VARIANT_FALSE},
      // Preserving the set is the inverse of Invasive.
      {"PreservePreviousSet on", "PreservePreviousSet", VARIANT_TRUE, "Invasive", 0, VARIANT_TRUE},
      {"PreservePreviousSet off", "PreservePreviousSet", VARIANT_FALSE, "Invasive", 1, VARIANT_FALSE},
      {"PreservePreviousSet with 1", "PreservePreviousSet", 1, "Invasive", 1, VARIANT_FALSE},
      {"ButtonVisible off", "ButtonVisible", VARIANT_FALSE, "ShowButton", 0, VARIANT_FALSE},
      {"LoadAtStartup off", "LoadAtStartup", VARIANT_FALSE, "AutoLoad", 0, VARIANT_FALSE},
      {"LoadAtStartup on", "LoadAtStartup", VARIANT_TRUE, "AutoLoad", 1, VARIANT_TRUE},
  };
  Load();
  LateBound app = Application();
  ASSERT_TRUE(app);
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(app.Put(row.property, BoolBits(row.put)), S_OK);
    const StoredValue stored = Stored(row.registryValue);
    EXPECT_TRUE(stored.exists);
    EXPECT_EQ(stored.AsDword(), row.stored);
    HRESULT hr = E_FAIL;
    standin::UniqueVariant read = app.Get(row.property, &hr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(read->vt, VT_BOOL);
    EXPECT_EQ(read->boolVal, row.read);
  }
}

TEST_P(Automation, TimerIntervalIsStoredAsGiven) {
  constexpr LONG kIntervals[] = {750, 0, -5, 1};
  Load();
  LateBound app = Application();
  ASSERT_TRUE(app);
  for (LONG interval : kIntervals) {
    SCOPED_TRACE(interval);
    EXPECT_EQ(app.Put("TimerInterval", Long(interval)), S_OK);
    EXPECT_EQ(Stored("TimerInterval").AsDword(), static_cast<DWORD>(interval));
    EXPECT_EQ(app.Get("TimerInterval")->lVal, interval);
  }
  // The LISP function sees the same application object.
  EXPECT_THAT(Settings(), StartsWith("(1 "));
}

TEST_P(Automation, ASwitchedOffApplicationShowsNothingOnHover) {
  Load();
  LateBound app = Application();
  ASSERT_TRUE(app);
  ASSERT_EQ(app.Put("Enabled", Bool(false)), S_OK);
  session().RestOn(kOnLine);
  standin::AdvanceClock(1000);
  EXPECT_FALSE(session().PopupShown());

  ASSERT_EQ(app.Put("Enabled", Bool(true)), S_OK);
  ASSERT_EQ(app.Put("TimerInterval", Long(200)), S_OK);
  session().RestOn(kOnLine);
  standin::AdvanceClock(200);
  EXPECT_TRUE(session().PopupShown());
  EXPECT_EQ(session().PopupText(), kLineText);
}

TEST_P(Automation, EngageShowsAndHidesThePopupAtTheCursor) {
  Load();
  LateBound app = Application();
  LateBound window = ScopeWindow(app);
  ASSERT_TRUE(window);
  EXPECT_EQ(window.Get("Visible")->boolVal, VARIANT_FALSE);

  // No time passes: the hover timer has not run out.
  session().RestOn(kOnLine);
  EXPECT_EQ(window.Call("Engage"), S_OK);
  ASSERT_TRUE(session().PopupShown());
  EXPECT_EQ(session().PopupText(), kLineText);
  EXPECT_EQ(window.Get("Visible")->boolVal, VARIANT_TRUE);

  // Disengaging hides it and stops the hover timer.
  EXPECT_EQ(window.Call("Engage", {Bool(false)}), S_OK);
  EXPECT_FALSE(session().PopupShown());
  EXPECT_EQ(window.Get("Visible")->boolVal, VARIANT_FALSE);
  standin::AdvanceClock(2000);
  EXPECT_FALSE(session().PopupShown());

  session().RestOn(kOnCircle);
  EXPECT_EQ(window.Call("Engage", {Bool(true)}), S_OK);
  EXPECT_THAT(session().PopupText(), StartsWith("CIRCLE\n"));

  // An integer is not a boolean, and a boolean by reference is not either.
  EXPECT_EQ(window.Call("Engage", {Long(1)}), E_INVALIDARG);
  EXPECT_EQ(window.Call("Engage", {Long(0)}), E_INVALIDARG);
  EXPECT_TRUE(session().PopupShown());
}

TEST_P(Automation, EngageThroughTheVtableTakesTheSameArguments) {
  Load();
  LateBound app = Application();
  LateBound late = ScopeWindow(app);
  standin::ComPtr<IScopeWindow> window;
  ASSERT_EQ(late.object()->QueryInterface(IID_IScopeWindow, window.put_void()), S_OK);
  session().RestOn(kOnLine);

  struct Row {
    const char* name;
    VARTYPE vt;
    VARIANT_BOOL value;
    HRESULT result;
    bool shown;
  };
  constexpr Row kRows[] = {
      {"nothing", VT_EMPTY, 0, S_OK, true},
      {"false", VT_BOOL, VARIANT_FALSE, S_OK, false},
      {"omitted", VT_ERROR, 0, S_OK, true},
      {"true as 1", VT_BOOL, 1, S_OK, false},
      {"true", VT_BOOL, VARIANT_TRUE, S_OK, true},
      {"integer", VT_I2, -1, E_INVALIDARG, true},
      {"text", VT_BSTR, 0, E_INVALIDARG, true},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = row.vt;
    argument.boolVal = row.value;
    if (row.vt == VT_ERROR) argument.scode = DISP_E_PARAMNOTFOUND;
    if (row.vt == VT_BSTR) argument.bstrVal = nullptr;
    EXPECT_EQ(window->Engage(argument), row.result);
    EXPECT_EQ(session().PopupShown(), row.shown);
    VARIANT_BOOL visible = 7;
    EXPECT_EQ(window->get_Visible(&visible), S_OK);
    EXPECT_EQ(visible, row.shown ? VARIANT_TRUE : VARIANT_FALSE);
  }
}

TEST_P(Automation, EngageShowsThePopupWhileACommandWaitsForInput) {
  if (!standin::hasCommand("SELECT")) standin::addHostEditCommands();
  Load();
  LateBound app = Application();
  LateBound window = ScopeWindow(app);
  session().RestOn(kOnCircle);
  HRESULT engaged = E_FAIL;
  bool shown = false;
  std::string text;
  bool asked = false;
  standin::SetIdleHandler([&] {
    if (asked) return false;
    asked = true;
    engaged = window.Call("Engage");
    shown = session().PopupShown();
    text = session().PopupText();
    standin::queueCommandInput("\x1b");
    return true;
  });
  Type("SELECT\n");
  standin::SetIdleHandler(nullptr);
  EXPECT_EQ(engaged, S_OK);
  EXPECT_TRUE(shown);
  EXPECT_THAT(text, StartsWith("CIRCLE\n"));
}

TEST_P(Automation, EachScopeWindowIsANewObjectOnTheOnePopup) {
  Load();
  LateBound app = Application();
  LateBound first = ScopeWindow(app);
  LateBound second = ScopeWindow(app);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.object(), second.object());
  session().RestOn(kOnLine);
  ASSERT_EQ(first.Call("Engage"), S_OK);
  EXPECT_EQ(second.Get("Visible")->boolVal, VARIANT_TRUE);
  ASSERT_EQ(second.Call("Engage", {Bool(false)}), S_OK);
  EXPECT_EQ(first.Get("Visible")->boolVal, VARIANT_FALSE);
}

// A font object as a client makes one.
standin::ComPtr<IFontDisp> MakeFont(const char16_t* name, LONGLONG size, SHORT weight, BOOL italic) {
  FONTDESC desc{sizeof(FONTDESC), const_cast<LPOLESTR>(name), {}, weight, 0, italic, FALSE, FALSE};
  desc.cySize.int64 = size;
  standin::ComPtr<IFontDisp> font;
  EXPECT_EQ(OleCreateFontIndirect(&desc, IID_IFontDisp, font.put_void()), S_OK);
  return font;
}

TEST_P(Automation, MainFontReadAndWrittenBackLeavesThePopupFontAsItWas) {
  Load();
  LateBound app = Application();
  LateBound window = ScopeWindow(app);
  const LOGFONTA before = PopupFont();

  standin::UniqueVariant font = window.Get("MainFont");
  ASSERT_EQ(font->vt, VT_DISPATCH);
  LateBound fontObject(standin::ComPtr<IDispatch>(font->pdispVal));
  EXPECT_EQ(standin::BstrToUtf8(fontObject.Get("Name")->bstrVal), before.lfFaceName);

  EXPECT_EQ(window.Put("MainFont", Object(font->pdispVal)), S_OK);
  standin::RunPendingMessages();
  const LOGFONTA after = PopupFont();
  EXPECT_STREQ(after.lfFaceName, before.lfFaceName);
  EXPECT_NEAR(after.lfHeight, before.lfHeight, 1);
  EXPECT_EQ(after.lfWeight, before.lfWeight);
  EXPECT_EQ(after.lfCharSet, before.lfCharSet);
  EXPECT_EQ(after.lfItalic, before.lfItalic);
  EXPECT_EQ(after.lfUnderline, before.lfUnderline);
  EXPECT_EQ(after.lfStrikeOut, before.lfStrikeOut);
}

TEST_P(Automation, MainFontChangesThePopupOnlyAndDefaultScopeFontIsStored) {
  Load();
  LateBound app = Application();
  LateBound window = ScopeWindow(app);
  const StoredValue storedFace = Stored("FontTypeface");

  // 12 points at the screen's 96 pixels per inch are 16 pixels.
  standin::ComPtr<IFontDisp> courier = MakeFont(u"Courier New", 120000, 700, TRUE);
  ASSERT_EQ(window.Put("MainFont", Object(courier.get())), S_OK);
  standin::RunPendingMessages();
  LOGFONTA shown = PopupFont();
  EXPECT_STREQ(shown.lfFaceName, "Courier New");
  EXPECT_EQ(shown.lfHeight, -16);
  EXPECT_EQ(shown.lfWeight, 700);
  EXPECT_EQ(shown.lfItalic, 1);
  EXPECT_EQ(Stored("FontTypeface").AsString(), storedFace.AsString());

  // 9 points give -12 pixels.
  standin::ComPtr<IFontDisp> tahoma = MakeFont(u"Tahoma", 90000, 400, FALSE);
  ASSERT_EQ(app.Put("DefaultScopeFont", Object(tahoma.get())), S_OK);
  standin::RunPendingMessages();
  shown = PopupFont();
  EXPECT_STREQ(shown.lfFaceName, "Tahoma");
  EXPECT_EQ(shown.lfHeight, -12);
  EXPECT_EQ(Stored("FontTypeface").AsString(), "Tahoma");
  EXPECT_EQ(static_cast<LONG>(Stored("FontHeight").AsDword()), -12);
  EXPECT_EQ(Stored("FontWeight").AsDword(), 400u);

  standin::UniqueVariant stored = app.Get("DefaultScopeFont");
  ASSERT_EQ(stored->vt, VT_DISPATCH);
  LateBound storedFont(standin::ComPtr<IDispatch>(stored->pdispVal));
  EXPECT_EQ(standin::BstrToUtf8(storedFont.Get("Name")->bstrVal), "Tahoma");
  EXPECT_EQ(storedFont.Get("Size")->cyVal.int64, 90000);
}

TEST_P(Automation, AFontPutOfSomethingElseChangesNothing) {
  Load();
  LateBound app = Application();
  LateBound window = ScopeWindow(app);
  const LOGFONTA before = PopupFont();
  const StoredValue face = Stored("FontTypeface");
  standin::ComPtr<IApplication> early;
  ASSERT_EQ(app.object()->QueryInterface(IID_IApplication, early.put_void()), S_OK);
  standin::ComPtr<IScopeWindow> earlyWindow;
  ASSERT_EQ(window.object()->QueryInterface(IID_IScopeWindow, earlyWindow.put_void()), S_OK);

  // Null, and an object that is no font (the application object itself).
  EXPECT_EQ(early->put_DefaultScopeFont(nullptr), E_NOINTERFACE);
  EXPECT_EQ(earlyWindow->put_MainFont(nullptr), E_NOINTERFACE);
  EXPECT_EQ(early->put_DefaultScopeFont(reinterpret_cast<IFontDisp*>(early.get())), E_NOINTERFACE);
  EXPECT_EQ(earlyWindow->put_MainFont(reinterpret_cast<IFontDisp*>(early.get())), E_NOINTERFACE);
  standin::RunPendingMessages();
  EXPECT_STREQ(PopupFont().lfFaceName, before.lfFaceName);
  EXPECT_EQ(Stored("FontTypeface").AsString(), face.AsString());
}

TEST_P(Automation, OnlyTheDualInterfacesSupportErrorInfo) {
  Load();
  LateBound app = Application();
  LateBound window = ScopeWindow(app);
  struct Row {
    const char* name;
    IDispatch* object;
    const IID& own;
  };
  const Row kRows[] = {{"Application", app.object(), IID_IApplication},
                       {"ScopeWindow", window.object(), IID_IScopeWindow}};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    standin::ComPtr<ISupportErrorInfo> support;
    ASSERT_EQ(row.object->QueryInterface(IID_ISupportErrorInfo, support.put_void()), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(row.own), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
  }
  LateBound extender(CreateByProgId(u"Vistamere.Extender"));
  standin::ComPtr<ISupportErrorInfo> none;
  EXPECT_EQ(extender.object()->QueryInterface(IID_ISupportErrorInfo, none.put_void()), E_NOINTERFACE);
}

TEST_P(Automation, EachObjectHasOneConnectionPointForItsEvents) {
  Load();
  LateBound app = Application();
  LateBound window = ScopeWindow(app);
  LateBound extender(CreateByProgId(u"Vistamere.Extender"));
  struct Row {
    const char* name;
    IDispatch* object;
    const IID& events;
    const IID& other;
  };
  const Row kRows[] = {
      {"Application", app.object(), DIID__IApplicationEvents, DIID__IScopeWindowEvents},
      {"ScopeWindow", window.object(), DIID__IScopeWindowEvents, DIID__IExtenderEvents},
      {"Extender", extender.object(), DIID__IExtenderEvents, DIID__IApplicationEvents},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    standin::ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(row.object->QueryInterface(IID_IConnectionPointContainer, container.put_void()), S_OK);
    standin::ComPtr<IConnectionPoint> point;
    EXPECT_EQ(container->FindConnectionPoint(row.other, point.put()), CONNECT_E_NOCONNECTION);
    ASSERT_EQ(container->FindConnectionPoint(row.events, point.put()), S_OK);
    standin::ComPtr<IConnectionPointContainer> owner;
    ASSERT_EQ(point->GetConnectionPointContainer(owner.put()), S_OK);
    EXPECT_EQ(owner.get(), container.get());

    standin::ComPtr<IEnumConnectionPoints> points;
    ASSERT_EQ(container->EnumConnectionPoints(points.put()), S_OK);
    IConnectionPoint* listed[2] = {};
    ULONG fetched = 0;
    EXPECT_EQ(points->Next(2, listed, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 1u);
    IID iid{};
    EXPECT_EQ(listed[0]->GetConnectionInterface(&iid), S_OK);
    EXPECT_TRUE(IsEqualGUID(iid, row.events));
    listed[0]->Release();

    // A sink of other events cannot connect; a cookie naming nothing
    // disconnects nothing.
    RecordingSink wrong(row.other);
    DWORD cookie = 7;
    EXPECT_EQ(point->Advise(&wrong, &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(point->Unadvise(12345), CONNECT_E_NOCONNECTION);
  }
}

TEST_P(Automation, UnloadDestroysThePopupFirstAndTheApplicationObjectLast) {
  Load();
  LateBound app = Application();
  LateBound window = ScopeWindow(app);
  standin::ComPtr<IApplication> early;
  ASSERT_EQ(app.object()->QueryInterface(IID_IApplication, early.put_void()), S_OK);
  // The one object outlives every reference on it, to the module's end.
  IApplication* const target = early.get();

  // The application's sink calls back while it is told: the object it
  // wraps is gone by then.
  HRESULT intervalInside = S_OK;
  VARIANT_BOOL enabledInside = VARIANT_TRUE;
  HRESULT enabledResult = E_FAIL;
  RecordingSink appSink(DIID__IApplicationEvents, [&](DISPID, std::vector<VARIANTARG*>&) {
    LONG interval = 0;
    intervalInside = target->get_TimerInterval(&interval);
    enabledResult = target->get_Enabled(&enabledInside);
    return S_OK;
  });
  // A second client of the one application object hears the same event.
  RecordingSink otherClientSink(DIID__IApplicationEvents);
  LateBound otherClient = Application();
  EventConnection otherClientEvents(otherClient.object(), &otherClientSink, DIID__IApplicationEvents);
  ASSERT_EQ(otherClientEvents.advised, S_OK);
  RecordingSink windowSink(DIID__IScopeWindowEvents);
  RecordingSink secondWindowSink(DIID__IScopeWindowEvents);
  EventConnection appEvents(app.object(), &appSink, DIID__IApplicationEvents);
  EventConnection windowEvents(window.object(), &windowSink, DIID__IScopeWindowEvents);
  EventConnection secondWindowEvents(window.object(), &secondWindowSink, DIID__IScopeWindowEvents);
  ASSERT_EQ(appEvents.advised, S_OK);
  ASSERT_EQ(windowEvents.advised, S_OK);
  ASSERT_EQ(secondWindowEvents.advised, S_OK);

  Unload();
  ASSERT_EQ(windowSink.events.size(), 1u);
  EXPECT_EQ(windowSink.events[0].id, 1);
  EXPECT_EQ(windowSink.events[0].argumentCount, 0u);
  EXPECT_EQ(secondWindowSink.events.size(), 1u);
  EXPECT_TRUE(appSink.events.empty());
  EXPECT_TRUE(otherClientSink.events.empty());
  EXPECT_EQ(window.Call("Engage"), E_FAIL);
  EXPECT_EQ(window.Put("MainFont", Object(nullptr)), E_FAIL);
  HRESULT hr = E_FAIL;
  EXPECT_EQ(window.Get("Visible", &hr)->boolVal, VARIANT_FALSE);
  EXPECT_EQ(hr, S_OK);
  // The application object lives on until the module leaves the process.
  EXPECT_EQ(app.Put("TimerInterval", Long(600)), S_OK);

  EXPECT_EQ(windowEvents.Disconnect(), S_OK);
  EXPECT_EQ(secondWindowEvents.Disconnect(), S_OK);
  // Nothing of the module may be held when it leaves the process: the
  // application object keeps the sink connected on its own.
  appEvents.Abandon();
  otherClientEvents.Abandon();
  otherClient = LateBound();
  window = LateBound();
  app = LateBound();
  early.reset();
  LeaveCom();
  ASSERT_EQ(appSink.events.size(), 1u);
  EXPECT_EQ(appSink.events[0].id, 1);
  EXPECT_EQ(otherClientSink.events.size(), 1u);
  EXPECT_EQ(intervalInside, E_FAIL);
  EXPECT_EQ(enabledResult, S_OK);
  EXPECT_EQ(enabledInside, VARIANT_FALSE);
}

}  // namespace
}  // namespace hover_test
