// Extenders as a client program uses them: Vistamere.Extender bound to a
// host class by name, the cursor resting on an object, and the client's
// lines in the popup, in the order the bindings and the built-in lines give.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cad/ax/ax_object.h"
#include "cad/db/entities/line.h"
#include "scenario/automation_scenario.h"
#include "win32/locale.h"

namespace hover_test {
namespace {

using ::testing::StartsWith;

constexpr DWORD kInterval = 500;

// A section argument of AddScopeText: "Prefix", "Body" or "Suffix", by
// position in the event's declaration.
enum Section { kEntity = 0, kPrefix = 1, kBody = 2, kSuffix = 3 };

std::string Read(const std::vector<VARIANTARG*>& arguments, Section section) {
  return standin::BstrToUtf8(*arguments[section]->pbstrVal);
}

// What a client does when it assigns to a by-reference string parameter.
void Assign(const std::vector<VARIANTARG*>& arguments, Section section, const std::string& text) {
  BSTR* slot = arguments[section]->pbstrVal;
  SysFreeString(*slot);
  *slot = standin::AllocBstrFromUtf8(text);
}

// A client of one extender: the extender object and a sink on its events
// whose handler appends a line to one section.
class Client {
 public:
  Client(Section section, std::string line, HRESULT result = S_OK)
      : m_sink(DIID__IExtenderEvents, [this, section, line, result](DISPID, std::vector<VARIANTARG*>& arguments) {
          seen.push_back(Read(arguments, section));
          entityTypes.push_back(arguments[kEntity]->vt);
          std::string text = Read(arguments, section);
          if (!text.empty() && text.back() != '\n') text += "\n";
          Assign(arguments, section, text + line);
          return result;
        }) {
    HRESULT hr = E_FAIL;
    extender = LateBound(CreateByProgId(u"Vistamere.Extender", &hr));
    EXPECT_EQ(hr, S_OK);
    m_connection = std::make_unique<EventConnection>(extender.object(), &m_sink, DIID__IExtenderEvents);
    EXPECT_EQ(m_connection->advised, S_OK);
  }
  ~Client() {
    m_connection.reset();
    extender = LateBound();
  }

  // Early-bound, through the interface the type library declares.
  HRESULT Bind(const char* className) {
    standin::ComPtr<IExtender> early;
    if (HRESULT hr = extender.object()->QueryInterface(IID_IExtender, early.put_void()); FAILED(hr)) return hr;
    standin::UniqueBstr name(standin::AllocBstr(Wide(className)));
    return early->put_ObjectClass(name.get());
  }
  std::size_t EventCount() const { return m_sink.events.size(); }
  // The client lets go of the extender without unbinding it.
  void LetGo() { extender = LateBound(); }

  LateBound extender;
  std::vector<std::string> seen;
  std::vector<VARTYPE> entityTypes;

 private:
  RecordingSink m_sink;
  std::unique_ptr<EventConnection> m_connection;
};

class Extenders : public AutomationScenario {
 protected:
  std::string HoverText(DrawingPoint p) {
    session().RestOn(p);
    standin::AdvanceClock(kInterval);
    return session().PopupShown() ? session().PopupText() : std::string("(no popup)");
  }
};

INSTANTIATE_TEST_SUITE_P(BothBuilds, Extenders, ::testing::ValuesIn(kBothBuilds), CaseName);

TEST_P(Extenders, ALineExtenderAddsItsLineToLinesOnly) {
  Load();
  Client client(kBody, "Owner: survey");
  ASSERT_EQ(client.Bind("AcDbLine"), S_OK);
  EXPECT_EQ(HoverText(kOnLine), std::string(kLineText) + "\nOwner: survey");
  ASSERT_EQ(client.EventCount(), 1u);
  // The handler got the built-in lines and the entity's automation object.
  EXPECT_EQ(client.seen[0], kLineText);
  EXPECT_EQ(client.entityTypes[0], VT_DISPATCH);

  const std::string circle = HoverText(kOnCircle);
  EXPECT_THAT(circle, StartsWith("CIRCLE\n"));
  EXPECT_EQ(circle.find("Owner"), std::string::npos);
  EXPECT_EQ(client.EventCount(), 1u);
}

TEST_P(Extenders, SeveralExtendersRunInBindingOrderAfterTheBuiltInLines) {
  Load();
  Client first(kBody, "first"), second(kBody, "second"), everything(kPrefix, "Checked");
  ASSERT_EQ(first.Bind("AcDbLine"), S_OK);
  ASSERT_EQ(second.Bind("AcDbLine"), S_OK);
  ASSERT_EQ(everything.Bind("AcDbEntity"), S_OK);
  EXPECT_EQ(HoverText(kOnLine), "Checked\n" + std::string(kLineText) + "\nfirst\nsecond");
  // The later one saw what the earlier one left.
  EXPECT_EQ(second.seen.back(), std::string(kLineText) + "\nfirst");
  // A base-class extender runs after the header and before the line's own
  // lines: it saw the header only.
  EXPECT_EQ(everything.seen.back(), "");

  // Naming the class again moves an extender to the end.
  ASSERT_EQ(first.Bind("AcDbLine"), S_OK);
  EXPECT_EQ(HoverText(kOnLine), "Checked\n" + std::string(kLineText) + "\nsecond\nfirst");
  // Every object is an entity.
  EXPECT_THAT(HoverText(kOnCircle), StartsWith("Checked\nCIRCLE\n"));
}

TEST_P(Extenders, AHandlerMayChangeTheObjectItIsToldAbout) {
  Load();
  // Bound to the base class: the line's own lines come after the handler,
  // from the object as the handler left it.
  std::string objectName;
  Acad::ErrorStatus opened = Acad::eNotApplicable;
  RecordingSink sink(DIID__IExtenderEvents, [&](DISPID, std::vector<VARIANTARG*>& arguments) {
    standin::ComPtr<IAcadObject> entity;
    if (arguments[kEntity]->pdispVal->QueryInterface(IID_IAcadObject, entity.put_void()) == S_OK) {
      standin::UniqueBstr name;
      if (entity->get_ObjectName(name.put()) == S_OK) objectName = standin::BstrToUtf8(name.get());
    }
    // The object is closed while its handler runs: it can be opened for
    // write.
    AcDbLine* line = nullptr;
    opened = acdbOpenObject(line, session().line(), AcDb::kForWrite);
    if (opened == Acad::eOk) {
      line->setEndPoint(AcGePoint3d(9, 1, 0));
      line->close();
    }
    return S_OK;
  });
  LateBound extender(CreateByProgId(u"Vistamere.Extender"));
  EventConnection connection(extender.object(), &sink, DIID__IExtenderEvents);
  ASSERT_EQ(extender.Put("ObjectClass", Text(u"AcDbEntity")), S_OK);
  const std::string text = HoverText(kOnLine);
  EXPECT_EQ(objectName, "AcDbLine");
  EXPECT_EQ(opened, Acad::eOk);
  EXPECT_THAT(text, ::testing::EndsWith("Length: 8.0000  Angle: 0"));
  // And it is open for read again afterwards, so closed only once.
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, session().line(), AcDb::kForWrite), Acad::eOk);
  line->close();
}

TEST_P(Extenders, AChineseHostsTextCrossesToTheClientAndBackWhole) {
  struct LanguageScope {
    LANGID saved = standin::UiLanguage();
    ~LanguageScope() { standin::SetUiLanguage(saved); }
  } language;
  standin::SetUiLanguage(standin::kLanguageChineseSimplified);
  Load();
  // The built-in lines in code page 936, before any extender.
  const std::string before = HoverText(kOnLine);
  ASSERT_NE(before, "(no popup)");

  std::u16string received;
  RecordingSink sink(DIID__IExtenderEvents, [&](DISPID, std::vector<VARIANTARG*>& arguments) {
    BSTR* body = arguments[kBody]->pbstrVal;
    received.assign(*body, SysStringLen(*body));
    std::u16string changed = received + u"\n\u5899";  // a wall
    SysFreeString(*body);
    *body = standin::AllocBstr(changed);
    return S_OK;
  });
  LateBound extender(CreateByProgId(u"Vistamere.Extender"));
  EventConnection connection(extender.object(), &sink, DIID__IExtenderEvents);
  ASSERT_EQ(extender.Put("ObjectClass", Text(u"AcDbLine")), S_OK);
  // The client got characters, not bytes: nothing the code page lacks.
  EXPECT_EQ(HoverText(kOnLine), before + "\n\xc7\xbd");
  EXPECT_EQ(received.find(u'?'), std::u16string::npos);
  EXPECT_NE(received.find_first_of(u"\u957f\u5ea6"), std::u16string::npos) << "no Chinese label reached the client";
}

TEST_P(Extenders, AFailingLastHandlerLeavesEverySectionAsItWas) {
  struct Row {
    const char* name;
    HRESULT first;
    HRESULT second;
    const char* added;  // what the popup shows after the built-in lines
  };
  const Row kRows[] = {
      {"both succeed", S_OK, S_OK, "\nfirst\nsecond"},
      // The result of the firing is the last handler's.
      {"the last one fails", S_OK, DISP_E_EXCEPTION, ""},
      {"the first one fails", E_FAIL, S_OK, "\nfirst\nsecond"},
      {"a warning is no failure", S_OK, S_FALSE, "\nfirst\nsecond"},
  };
  Load();
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // Two sinks on one extender: they share the strings.
    RecordingSink firstSink(DIID__IExtenderEvents, [&](DISPID, std::vector<VARIANTARG*>& arguments) {
      Assign(arguments, kBody, Read(arguments, kBody) + "\nfirst");
      return row.first;
    });
    RecordingSink secondSink(DIID__IExtenderEvents, [&](DISPID, std::vector<VARIANTARG*>& arguments) {
      Assign(arguments, kBody, Read(arguments, kBody) + "\nsecond");
      return row.second;
    });
    LateBound extender(CreateByProgId(u"Vistamere.Extender"));
    EventConnection firstConnection(extender.object(), &firstSink, DIID__IExtenderEvents);
    EventConnection secondConnection(extender.object(), &secondSink, DIID__IExtenderEvents);
    ASSERT_EQ(extender.Put("ObjectClass", Text(u"AcDbLine")), S_OK);
    EXPECT_EQ(HoverText(kOnLine), std::string(kLineText) + row.added);
    EXPECT_EQ(extender.Put("ObjectClass", Text(u"")), S_OK);
  }
}

TEST_P(Extenders, ABindingLastsUntilItsNameIsEmptiedWhateverTheClientHolds) {
  Load();
  Client client(kSuffix, "tagged");
  ASSERT_EQ(client.Bind("AcDbCircle"), S_OK);
  standin::UniqueVariant name = client.extender.Get("ObjectClass");
  EXPECT_EQ(standin::BstrToUtf8(name->bstrVal), "AcDbCircle");

  // The sink stays connected and the binding stays after the client lets go.
  LateBound keep = client.extender;
  client.LetGo();
  EXPECT_THAT(HoverText(kOnCircle), ::testing::EndsWith("\ntagged"));

  ASSERT_EQ(keep.Put("ObjectClass", Text(u"")), S_OK);
  EXPECT_EQ(standin::BstrToUtf8(keep.Get("ObjectClass")->bstrVal), "");
  const std::size_t events = client.EventCount();
  EXPECT_EQ(HoverText(kOnCircle).find("tagged"), std::string::npos);
  EXPECT_EQ(client.EventCount(), events);
}

TEST_P(Extenders, ANameNeverSetReadsAsOutOfMemoryAndBindsNothing) {
  Load();
  Client client(kBody, "never");
  HRESULT hr = S_OK;
  standin::UniqueVariant name = client.extender.Get("ObjectClass", &hr);
  EXPECT_EQ(hr, E_OUTOFMEMORY);
  EXPECT_EQ(HoverText(kOnLine), kLineText);
  EXPECT_EQ(client.EventCount(), 0u);
  // A class no module has registered binds later, and describes as before.
  EXPECT_EQ(client.Bind("AcDbNoSuchClass"), S_OK);
  EXPECT_EQ(HoverText(kOnLine), kLineText);
}

TEST_P(Extenders, UnloadEndsTheBindingsAndNoneIsMadeUntilTheNextLoad) {
  Load();
  Client client(kBody, "extended");
  ASSERT_EQ(client.Bind("AcDbLine"), S_OK);
  Unload();
  // The module stays in the process for COM, without a protocol class: no
  // binding may be made that would outlive it.
  EXPECT_EQ(client.Bind("AcDbLine"), E_FAIL);
  EXPECT_EQ(standin::BstrToUtf8(client.extender.Get("ObjectClass")->bstrVal), "AcDbLine");

  Load();
  EXPECT_EQ(HoverText(kOnLine), kLineText);
  ASSERT_EQ(client.Bind("AcDbLine"), S_OK);
  EXPECT_EQ(HoverText(kOnLine), std::string(kLineText) + "\nextended");
}

// An outer object that aggregates an extender.
class Outer final : public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (IsEqualGUID(iid, IID_IUnknown)) {
      *object = this;
      AddRef();
      return S_OK;
    }
    return inner ? inner->QueryInterface(iid, object) : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  standin::ComPtr<IUnknown> inner;
  ULONG references = 1;
};

TEST_P(Extenders, AnExtenderCanBeAggregatedThroughItsOwnUnknownOnly) {
  Load();
  Outer outer;
  standin::ComPtr<IDispatch> refused;
  EXPECT_EQ(CoCreateInstance(CLSID_Extender, &outer, CLSCTX_INPROC_SERVER, IID_IDispatch, refused.put_void()),
            CLASS_E_NOAGGREGATION);
  ASSERT_EQ(CoCreateInstance(CLSID_Extender, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown, outer.inner.put_void()),
            S_OK);
  standin::ComPtr<IExtender> extender;
  ASSERT_EQ(outer.QueryInterface(IID_IExtender, extender.put_void()), S_OK);
  // The inner object's interfaces answer for the outer object.
  standin::ComPtr<IUnknown> identity;
  ASSERT_EQ(extender->QueryInterface(IID_IUnknown, identity.put_void()), S_OK);
  EXPECT_EQ(identity.get(), &outer);
  identity.reset();
  BSTR name = SysAllocString(u"AcDbLine");
  EXPECT_EQ(extender->put_ObjectClass(name), S_OK);
  SysFreeString(name);
  EXPECT_EQ(extender->put_ObjectClass(nullptr), S_OK);
  extender.reset();
  // The outer object lets go of the inner one, which goes at once.
  outer.inner.reset();
}

}  // namespace
}  // namespace hover_test
