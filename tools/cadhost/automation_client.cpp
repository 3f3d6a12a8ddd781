// The automation client of host scripts: late-bound calls, their results
// and HRESULTs in a stable printed form, and event sinks found through the
// objects' type information.
#include "automation_client.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "code_page_text.h"
#include "com/activation.h"
#include "com/connection_point.h"
#include "com/type_info.h"

namespace cadhost {

namespace {

// The platform offers no IProvideClassInfo declaration; an object that
// answers it names its coclass directly.
struct IProvideClassInfo : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** info) = 0;
};
constexpr IID kIidProvideClassInfo = {0xB196B283, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

struct CodeName {
  HRESULT code;
  const char* name;
};

constexpr CodeName kCodeNames[] = {
    {S_OK, "S_OK"},
    {S_FALSE, "S_FALSE"},
    {E_NOTIMPL, "E_NOTIMPL"},
    {E_NOINTERFACE, "E_NOINTERFACE"},
    {E_POINTER, "E_POINTER"},
    {E_ABORT, "E_ABORT"},
    {E_FAIL, "E_FAIL"},
    {E_UNEXPECTED, "E_UNEXPECTED"},
    {E_ACCESSDENIED, "E_ACCESSDENIED"},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
    {E_INVALIDARG, "E_INVALIDARG"},
    {CLASS_E_NOAGGREGATION, "CLASS_E_NOAGGREGATION"},
    {CLASS_E_CLASSNOTAVAILABLE, "CLASS_E_CLASSNOTAVAILABLE"},
    {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG"},
    {CO_E_NOTINITIALIZED, "CO_E_NOTINITIALIZED"},
    {CO_E_CLASSSTRING, "CO_E_CLASSSTRING"},
    {CO_E_DLLNOTFOUND, "CO_E_DLLNOTFOUND"},
    {CO_E_ERRORINDLL, "CO_E_ERRORINDLL"},
    {DISP_E_UNKNOWNINTERFACE, "DISP_E_UNKNOWNINTERFACE"},
    {DISP_E_MEMBERNOTFOUND, "DISP_E_MEMBERNOTFOUND"},
    {DISP_E_PARAMNOTFOUND, "DISP_E_PARAMNOTFOUND"},
    {DISP_E_TYPEMISMATCH, "DISP_E_TYPEMISMATCH"},
    {DISP_E_UNKNOWNNAME, "DISP_E_UNKNOWNNAME"},
    {DISP_E_NONAMEDARGS, "DISP_E_NONAMEDARGS"},
    {DISP_E_BADVARTYPE, "DISP_E_BADVARTYPE"},
    {DISP_E_EXCEPTION, "DISP_E_EXCEPTION"},
    {DISP_E_OVERFLOW, "DISP_E_OVERFLOW"},
    {DISP_E_BADINDEX, "DISP_E_BADINDEX"},
    {DISP_E_BADPARAMCOUNT, "DISP_E_BADPARAMCOUNT"},
    {DISP_E_PARAMNOTOPTIONAL, "DISP_E_PARAMNOTOPTIONAL"},
    {TYPE_E_ELEMENTNOTFOUND, "TYPE_E_ELEMENTNOTFOUND"},
    {TYPE_E_LIBNOTREGISTERED, "TYPE_E_LIBNOTREGISTERED"},
    {TYPE_E_CANTLOADLIBRARY, "TYPE_E_CANTLOADLIBRARY"},
    {CONNECT_E_NOCONNECTION, "CONNECT_E_NOCONNECTION"},
    {CONNECT_E_ADVISELIMIT, "CONNECT_E_ADVISELIMIT"},
    {CONNECT_E_CANNOTCONNECT, "CONNECT_E_CANNOTCONNECT"},
};

// "0x80020006 DISP_E_UNKNOWNNAME", the exception's description after it.
std::string CodeText(HRESULT code, const std::string& description = {}) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(code));
  std::string shown = text;
  for (const CodeName& entry : kCodeNames) {
    if (entry.code == code) {
      shown += std::string(" ") + entry.name;
      break;
    }
  }
  if (!description.empty()) shown += ": " + description;
  return shown;
}

// BSTR text through the host's code page, as the host would hold it; a
// character the code page lacks reads as its default character.
std::string FromBstr(BSTR text) {
  std::string ansi;
  (void)WideToAnsi(std::u16string_view(text != nullptr ? text : u"", SysStringLen(text)), ansi);
  return AnsiToUtf8(ansi);
}

// The script's UTF-8 string as the host's code page holds it, as a BSTR.
bool ToBstr(const std::string& utf8, standin::UniqueBstr& bstr, std::string& problem) {
  std::string ansi;
  if (!Utf8ToAnsi(utf8, ansi)) {
    problem = "the string \"" + utf8 + "\" has a character the host's code page lacks";
    return false;
  }
  bstr.reset(standin::AllocBstr(AnsiToWide(ansi)));
  if (bstr.get() == nullptr) {
    problem = "no memory for a string";
    return false;
  }
  return true;
}

std::string Quote(const std::string& utf8) {
  ComValue value;
  value.kind = ComValue::Kind::kString;
  value.text = utf8;
  std::string quoted = FormatComValue(value);
  return quoted;
}

std::string TypeName(IDispatch* object) {
  UINT count = 0;
  standin::ComPtr<ITypeInfo> info;
  if (FAILED(object->GetTypeInfoCount(&count)) || count == 0 ||
      FAILED(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.put())) || !info)
    return "object";
  standin::UniqueBstr name;
  if (FAILED(info->GetDocumentation(MEMBERID_NIL, name.put(), nullptr, nullptr, nullptr))) return "object";
  return standin::BstrToUtf8(name.get());
}

// A value as a macro writer reads it: True/False, numbers, "strings",
// <Interface> for an object.
std::string FormatVariant(const VARIANT& value) {
  if ((value.vt & VT_BYREF) != 0) {
    standin::UniqueVariant target;
    if (FAILED(VariantCopyInd(target.get(), &value))) return "<by reference>";
    return FormatVariant(*target.get());
  }
  switch (value.vt) {
    case VT_EMPTY: return "Empty";
    case VT_NULL: return "Null";
    case VT_BOOL: return value.boolVal == VARIANT_FALSE ? "False" : "True";
    case VT_BSTR: return Quote(FromBstr(value.bstrVal));
    case VT_ERROR: return "Error " + CodeText(value.scode);
    case VT_DISPATCH:
      return value.pdispVal == nullptr ? "Nothing" : "<" + TypeName(value.pdispVal) + ">";
    case VT_UNKNOWN: return value.punkVal == nullptr ? "Nothing" : "<object>";
    default: break;
  }
  standin::UniqueVariant text;
  if (FAILED(VariantChangeType(text.get(), &value, 0, VT_BSTR))) return "<type " + std::to_string(value.vt) + ">";
  return FromBstr(text->bstrVal);
}

// Releases an EXCEPINFO's strings, and says what it reports.
class ExceptionRecord {
 public:
  ExceptionRecord() = default;
  ~ExceptionRecord() {
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
  }
  ExceptionRecord(const ExceptionRecord&) = delete;
  ExceptionRecord& operator=(const ExceptionRecord&) = delete;

  // A member's failure comes back as DISP_E_EXCEPTION carrying the
  // member's HRESULT, which is what a macro sees as the error number.
  std::string Describe(HRESULT hr) {
    if (hr == DISP_E_EXCEPTION && info.pfnDeferredFillIn != nullptr) info.pfnDeferredFillIn(&info);
    const HRESULT shown = hr == DISP_E_EXCEPTION && info.scode != S_OK ? info.scode : hr;
    return CodeText(shown, hr == DISP_E_EXCEPTION ? FromBstr(info.bstrDescription) : std::string());
  }

  EXCEPINFO info{};
};

// Releases a type's or member's description.
struct TypeAttrScope {
  ITypeInfo* info;
  TYPEATTR* attr = nullptr;
  ~TypeAttrScope() {
    if (attr != nullptr) info->ReleaseTypeAttr(attr);
  }
};
struct FuncDescScope {
  ITypeInfo* info;
  FUNCDESC* desc = nullptr;
  ~FuncDescScope() {
    if (desc != nullptr) info->ReleaseFuncDesc(desc);
  }
};

bool GuidOf(ITypeInfo* info, GUID& guid) {
  TypeAttrScope scope{info};
  if (FAILED(info->GetTypeAttr(&scope.attr)) || scope.attr == nullptr) return false;
  guid = scope.attr->guid;
  return true;
}

std::string NameOf(ITypeInfo* info) {
  standin::UniqueBstr name;
  if (FAILED(info->GetDocumentation(MEMBERID_NIL, name.put(), nullptr, nullptr, nullptr))) return "?";
  return standin::BstrToUtf8(name.get());
}

// The default source interface of a coclass description, or null.
standin::ComPtr<ITypeInfo> DefaultSource(ITypeInfo* coclass) {
  TypeAttrScope scope{coclass};
  if (FAILED(coclass->GetTypeAttr(&scope.attr)) || scope.attr == nullptr || scope.attr->typekind != TKIND_COCLASS)
    return {};
  for (UINT i = 0; i < scope.attr->cImplTypes; ++i) {
    INT flags = 0;
    HREFTYPE href = 0;
    standin::ComPtr<ITypeInfo> source;
    if (FAILED(coclass->GetImplTypeFlags(i, &flags)) ||
        (flags & (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE)) != (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE))
      continue;
    if (SUCCEEDED(coclass->GetRefTypeOfImplType(i, &href)) && SUCCEEDED(coclass->GetRefTypeInfo(href, source.put())))
      return source;
  }
  return {};
}

// Whether `coclass` names `iid` as its default (incoming) interface.
bool HasDefaultInterface(ITypeInfo* coclass, const IID& iid) {
  TypeAttrScope scope{coclass};
  if (FAILED(coclass->GetTypeAttr(&scope.attr)) || scope.attr == nullptr || scope.attr->typekind != TKIND_COCLASS)
    return false;
  for (UINT i = 0; i < scope.attr->cImplTypes; ++i) {
    INT flags = 0;
    HREFTYPE href = 0;
    standin::ComPtr<ITypeInfo> implemented;
    GUID guid{};
    if (FAILED(coclass->GetImplTypeFlags(i, &flags)) || (flags & IMPLTYPEFLAG_FDEFAULT) == 0 ||
        (flags & IMPLTYPEFLAG_FSOURCE) != 0)
      continue;
    if (SUCCEEDED(coclass->GetRefTypeOfImplType(i, &href)) &&
        SUCCEEDED(coclass->GetRefTypeInfo(href, implemented.put())) && GuidOf(implemented.get(), guid) &&
        IsEqualGUID(guid, iid))
      return true;
  }
  return false;
}

// The object's default source interface, from its type information: the
// coclass it names through IProvideClassInfo, else the coclass of its
// library whose default interface is the object's, else (an object no
// coclass describes, such as one handed out by a property) the one
// connection point it has, looked up in its library.
HRESULT FindEventInterface(IDispatch* object, standin::ComPtr<ITypeInfo>& events) {
  standin::ComPtr<IProvideClassInfo> provider;
  if (SUCCEEDED(object->QueryInterface(kIidProvideClassInfo, provider.put_void()))) {
    standin::ComPtr<ITypeInfo> coclass;
    if (SUCCEEDED(provider->GetClassInfo(coclass.put())) && coclass) {
      events = DefaultSource(coclass.get());
      if (events) return S_OK;
    }
  }
  standin::ComPtr<ITypeInfo> own;
  HRESULT hr = object->GetTypeInfo(0, LOCALE_USER_DEFAULT, own.put());
  if (FAILED(hr)) return hr;
  if (!own) return E_NOINTERFACE;
  GUID iid{};
  standin::ComPtr<ITypeLib> lib;
  UINT index = 0;
  if (!GuidOf(own.get(), iid)) return E_UNEXPECTED;
  hr = own->GetContainingTypeLib(lib.put(), &index);
  if (FAILED(hr)) return hr;
  for (UINT i = 0; i < lib->GetTypeInfoCount(); ++i) {
    TYPEKIND kind = TKIND_MAX;
    standin::ComPtr<ITypeInfo> coclass;
    if (FAILED(lib->GetTypeInfoType(i, &kind)) || kind != TKIND_COCLASS || FAILED(lib->GetTypeInfo(i, coclass.put())))
      continue;
    if (HasDefaultInterface(coclass.get(), iid)) {
      events = DefaultSource(coclass.get());
      if (events) return S_OK;
    }
  }
  standin::ComPtr<IConnectionPointContainer> container;
  hr = object->QueryInterface(IID_IConnectionPointContainer, container.put_void());
  if (FAILED(hr)) return hr;
  standin::ComPtr<IEnumConnectionPoints> points;
  hr = container->EnumConnectionPoints(points.put());
  if (FAILED(hr)) return hr;
  standin::ComPtr<IConnectionPoint> only, another;
  ULONG fetched = 0;
  if (points->Next(1, only.put(), &fetched) != S_OK || fetched != 1) return CONNECT_E_NOCONNECTION;
  if (points->Next(1, another.put(), &fetched) == S_OK && fetched == 1) return TYPE_E_ELEMENTNOTFOUND;
  IID outgoing{};
  hr = only->GetConnectionInterface(&outgoing);
  if (FAILED(hr)) return hr;
  return lib->GetTypeInfoOfGuid(outgoing, events.put());
}

}  // namespace

// A sink for one object's event interface: prints each event with its
// arguments and, for an event it was told to answer, appends a line to a
// by-reference string argument. The client detaches it before letting go,
// so a source that keeps it longer finds a sink that only says S_OK.
class EventSink final : public IDispatch {
 public:
  // A line appended, then an error raised (as a macro's handler raises one
  // after it has assigned to its arguments); either may be missing.
  struct Reply {
    bool appends = false;
    UINT parameter = 0;  // In declaration order.
    std::string line;    // In the host's code page.
    bool raises = false;
    std::string description;  // UTF-8.
  };

  EventSink(std::string objectName, standin::ComPtr<ITypeInfo> events, const IID& iid,
            const AutomationClient::Printer* print)
      : m_objectName(std::move(objectName)), m_events(std::move(events)), m_iid(iid), m_print(print) {}

  void Detach() { m_print = nullptr; }
  ITypeInfo* events() const { return m_events.get(); }
  const IID& iid() const { return m_iid; }
  void SetLine(DISPID id, UINT parameter, std::string line) {
    Reply& reply = m_replies[id];
    reply.appends = true;
    reply.parameter = parameter;
    reply.line = std::move(line);
  }
  void SetRaise(DISPID id, std::string description) {
    Reply& reply = m_replies[id];
    reply.raises = true;
    reply.description = std::move(description);
  }
  void ClearReply(DISPID id) { m_replies.erase(id); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, IID_IDispatch) && !IsEqualGUID(iid, m_iid))
      return E_NOINTERFACE;
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    if (info == nullptr) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    return m_events.CopyTo(info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return m_events->GetIDsOfNames(names, count, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                                   EXCEPINFO* exception, UINT*) noexcept override {
    try {
      if (m_print == nullptr || !*m_print) return S_OK;
      const UINT count = params != nullptr ? params->cArgs : 0;
      std::vector<BSTR> names(count + 1, nullptr);
      UINT named = 0;
      std::string member = "#" + std::to_string(id);
      if (SUCCEEDED(m_events->GetNames(id, names.data(), count + 1, &named)) && named > 0)
        member = standin::BstrToUtf8(names[0]);
      std::string line = "event " + m_objectName + "." + member + "(";
      // Arguments arrive last first; they are shown, and answered, in the
      // order the event declares them.
      for (UINT i = 0; i < count; ++i) {
        if (i > 0) line += ", ";
        if (i + 1 < named) line += standin::BstrToUtf8(names[i + 1]) + "=";
        line += FormatVariant(params->rgvarg[count - 1 - i]);
      }
      for (BSTR name : names) SysFreeString(name);
      (*m_print)(line + ")\n");
      const auto found = m_replies.find(id);
      if (found == m_replies.end()) return S_OK;
      const Reply& reply = found->second;
      if (reply.appends && reply.parameter < count) {
        VARIANT& argument = params->rgvarg[count - 1 - reply.parameter];
        if (argument.vt != (VT_BYREF | VT_BSTR) || argument.pbstrVal == nullptr) return DISP_E_TYPEMISMATCH;
        // What a client does when it assigns to a by-reference string: the
        // old string is freed and the new one stored in its place.
        std::string text;
        (void)WideToAnsi(std::u16string_view(*argument.pbstrVal != nullptr ? *argument.pbstrVal : u"",
                                             SysStringLen(*argument.pbstrVal)),
                         text);
        if (!text.empty() && text.back() != '\n') text += "\n";
        BSTR answered = standin::AllocBstr(AnsiToWide(text + reply.line));
        if (answered == nullptr) return E_OUTOFMEMORY;
        SysFreeString(*argument.pbstrVal);
        *argument.pbstrVal = answered;
      }
      if (!reply.raises) return S_OK;
      if (exception != nullptr) {
        *exception = EXCEPINFO{};
        exception->scode = E_FAIL;
        exception->bstrSource = standin::AllocBstrFromUtf8("cadhost");
        exception->bstrDescription = standin::AllocBstrFromUtf8(reply.description);
      }
      return DISP_E_EXCEPTION;
    } catch (...) {
      return E_UNEXPECTED;
    }
  }

 private:
  ~EventSink() = default;

  ULONG m_references = 1;
  std::string m_objectName;
  standin::ComPtr<ITypeInfo> m_events;
  IID m_iid;
  const AutomationClient::Printer* m_print;
  std::map<DISPID, Reply> m_replies;
};

struct AutomationClient::Held {
  standin::ComPtr<IDispatch> object;
  // The sink's connection, when #com sink made one.
  standin::ComPtr<EventSink> sink;
  standin::ComPtr<IConnectionPoint> point;
  DWORD cookie = 0;

  void Disconnect() {
    if (sink) sink->Detach();
    if (point && cookie != 0) (void)point->Unadvise(cookie);
    point.reset();
    sink.reset();
    cookie = 0;
  }
  ~Held() { Disconnect(); }
};

AutomationClient::AutomationClient(Printer print) : m_print(std::move(print)) {}

AutomationClient::~AutomationClient() {
  m_objects.clear();
  if (m_inCom) CoUninitialize();
}

bool AutomationClient::EnterCom(std::string& problem) {
  if (m_inCom) return true;
  const HRESULT hr = CoInitialize(nullptr);
  if (FAILED(hr)) {
    problem = "COM could not be entered: " + CodeText(hr);
    return false;
  }
  m_inCom = true;
  return true;
}

AutomationClient::Held* AutomationClient::Find(const std::string& name, std::string& problem) {
  const auto held = m_objects.find(name);
  if (held != m_objects.end()) return held->second.get();
  const auto released = m_released.find(name);
  if (released != m_released.end()) {
    problem = name + " was released (" + released->second.substr(0, released->second.find_last_not_of(": ") + 1) +
              ")";
  } else {
    problem = "no object is named " + name;
  }
  return nullptr;
}

void AutomationClient::Bind(const std::string& name, standin::ComPtr<IDispatch> object) {
  auto held = std::make_unique<Held>();
  held->object = std::move(object);
  m_objects[name] = std::move(held);
  m_released.erase(name);
}

void AutomationClient::Drop(const std::string& name) { m_objects.erase(name); }

bool AutomationClient::Run(const ComStep& step, const std::string& where, std::string& problem) {
  if (!EnterCom(problem)) return false;
  switch (step.verb) {
    case ComVerb::kCreate: return Create(step, problem);
    case ComVerb::kGet:
    case ComVerb::kPut:
    case ComVerb::kCall: return Invoke(step, problem);
    case ComVerb::kSink: return Sink(step, problem);
    case ComVerb::kAnswer:
    case ComVerb::kRaise: return Answer(step, problem);
    case ComVerb::kRelease:
      if (Find(step.name, problem) == nullptr) return false;
      Drop(step.name);
      m_released[step.name] = where;
      return true;
  }
  problem = "a #com step the client cannot take";
  return false;
}

bool AutomationClient::Create(const ComStep& step, std::string& problem) {
  std::u16string progId;
  if (!Utf8ToWide(step.member, progId)) {
    problem = "the ProgID is not UTF-8";
    return false;
  }
  const std::string shown = step.name + " = new " + step.member;
  CLSID clsid{};
  standin::ComPtr<IDispatch> object;
  HRESULT hr = CLSIDFromProgID(progId.c_str(), &clsid);
  if (SUCCEEDED(hr)) hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.put_void());
  if (FAILED(hr)) {
    m_print(shown + ": " + CodeText(hr) + "\n");
    return true;
  }
  Bind(step.name, std::move(object));
  m_print(shown + "\n");
  return true;
}

bool AutomationClient::Invoke(const ComStep& step, std::string& problem) {
  Held* held = Find(step.name, problem);
  if (held == nullptr) return false;
  // The arguments as VARIANTs, last first as Invoke takes them.
  std::vector<standin::UniqueVariant> owned(step.arguments.size());
  std::string written;
  for (std::size_t i = 0; i < step.arguments.size(); ++i) {
    const ComValue& value = step.arguments[i];
    VARIANT& v = *owned[step.arguments.size() - 1 - i].get();
    switch (value.kind) {
      case ComValue::Kind::kInteger:
        v.vt = VT_I4;
        v.lVal = static_cast<LONG>(value.integer);
        break;
      case ComValue::Kind::kReal:
        v.vt = VT_R8;
        v.dblVal = value.real;
        break;
      case ComValue::Kind::kBoolean:
        v.vt = VT_BOOL;
        v.boolVal = value.boolean ? VARIANT_TRUE : VARIANT_FALSE;
        break;
      case ComValue::Kind::kString: {
        standin::UniqueBstr text;
        if (!ToBstr(value.text, text, problem)) return false;
        v.vt = VT_BSTR;
        v.bstrVal = text.release();
        break;
      }
      case ComValue::Kind::kObject: {
        Held* argument = Find(value.text, problem);
        if (argument == nullptr) return false;
        v.vt = VT_DISPATCH;
        v.pdispVal = argument->object.get();
        v.pdispVal->AddRef();
        break;
      }
    }
    written += (i > 0 ? ", " : "") + FormatComValue(value);
  }
  std::vector<VARIANT> arguments;
  for (standin::UniqueVariant& v : owned) arguments.push_back(*v.get());

  std::string target = step.name + "." + step.member;
  WORD flags = DISPATCH_PROPERTYGET;
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
  if (step.verb == ComVerb::kPut) {
    flags = DISPATCH_PROPERTYPUT;
    params.rgdispidNamedArgs = &putId;
    params.cNamedArgs = 1;
    target += " := " + written;
  } else if (step.verb == ComVerb::kCall) {
    flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
    target += "(" + written + ")";
  }
  if (!step.resultName.empty()) target = step.resultName + " = " + target;

  std::u16string member;
  (void)Utf8ToWide(step.member, member);
  LPOLESTR names[] = {member.data()};
  DISPID id = DISPID_UNKNOWN;
  HRESULT hr = held->object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) {
    m_print(target + ": " + CodeText(hr) + "\n");
    return true;
  }
  standin::UniqueVariant result;
  ExceptionRecord exception;
  UINT argError = 0;
  hr = held->object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                            step.verb == ComVerb::kPut ? nullptr : result.get(), &exception.info, &argError);
  if (FAILED(hr)) {
    std::string failure = target + ": " + exception.Describe(hr);
    if ((hr == DISP_E_TYPEMISMATCH || hr == DISP_E_PARAMNOTFOUND) && argError < arguments.size())
      failure += " (argument " + std::to_string(arguments.size() - argError) + ")";
    m_print(failure + "\n");
    return true;
  }
  if (step.verb == ComVerb::kPut ||
      (step.verb == ComVerb::kCall && result->vt == VT_EMPTY && step.resultName.empty())) {
    m_print(target + "\n");
    return true;
  }
  m_print(target + " = " + FormatVariant(*result.get()) + "\n");
  if (step.resultName.empty()) return true;
  if (result->vt != VT_DISPATCH || result->pdispVal == nullptr) {
    problem = step.name + "." + step.member + " gave no object for " + step.resultName + " to name";
    return false;
  }
  Bind(step.resultName, standin::ComPtr<IDispatch>(result->pdispVal));
  return true;
}

bool AutomationClient::Sink(const ComStep& step, std::string& problem) {
  Held* held = Find(step.name, problem);
  if (held == nullptr) return false;
  if (held->sink) {
    problem = step.name + " has a sink already";
    return false;
  }
  const std::string shown = "sink " + step.name;
  standin::ComPtr<ITypeInfo> events;
  HRESULT hr = FindEventInterface(held->object.get(), events);
  IID iid{};
  if (SUCCEEDED(hr) && !GuidOf(events.get(), iid)) hr = E_UNEXPECTED;
  standin::ComPtr<IConnectionPointContainer> container;
  standin::ComPtr<IConnectionPoint> point;
  if (SUCCEEDED(hr)) hr = held->object->QueryInterface(IID_IConnectionPointContainer, container.put_void());
  if (SUCCEEDED(hr)) hr = container->FindConnectionPoint(iid, point.put());
  if (FAILED(hr)) {
    m_print(shown + ": " + CodeText(hr) + "\n");
    return true;
  }
  auto sink = standin::ComPtr<EventSink>::Adopt(new EventSink(step.name, events, iid, &m_print));
  DWORD cookie = 0;
  hr = point->Advise(sink.get(), &cookie);
  if (FAILED(hr)) {
    sink->Detach();
    m_print(shown + ": " + CodeText(hr) + "\n");
    return true;
  }
  held->sink = std::move(sink);
  held->point = std::move(point);
  held->cookie = cookie;
  m_print(shown + ": " + NameOf(events.get()) + "\n");
  return true;
}

bool AutomationClient::Answer(const ComStep& step, std::string& problem) {
  Held* held = Find(step.name, problem);
  if (held == nullptr) return false;
  if (!held->sink) {
    problem = step.name + " has no sink: connect one with #com sink " + step.name + " first";
    return false;
  }
  ITypeInfo* events = held->sink->events();
  const std::string interfaceName = NameOf(events);
  std::u16string event;
  (void)Utf8ToWide(step.member, event);
  LPOLESTR names[] = {event.data()};
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(events->GetIDsOfNames(names, 1, &id))) {
    problem = interfaceName + " has no event " + step.member;
    return false;
  }
  if (!step.hasAnswer) {
    held->sink->ClearReply(id);
    return true;
  }
  if (step.verb == ComVerb::kRaise) {
    held->sink->SetRaise(id, step.answer);
    return true;
  }
  // The by-reference string parameters of the event, by name.
  TypeAttrScope attr{events};
  if (FAILED(events->GetTypeAttr(&attr.attr)) || attr.attr == nullptr) {
    problem = "the description of " + interfaceName + " cannot be read";
    return false;
  }
  std::optional<UINT> chosen;
  std::string strings;
  for (UINT f = 0; f < attr.attr->cFuncs; ++f) {
    FuncDescScope desc{events};
    if (FAILED(events->GetFuncDesc(f, &desc.desc)) || desc.desc == nullptr || desc.desc->memid != id) continue;
    const auto count = static_cast<UINT>(desc.desc->cParams);
    std::vector<BSTR> found(count + 1, nullptr);
    UINT named = 0;
    (void)events->GetNames(id, found.data(), count + 1, &named);
    for (UINT p = 0; p < count; ++p) {
      const TYPEDESC& type = desc.desc->lprgelemdescParam[p].tdesc;
      const bool byReferenceString = type.vt == VT_PTR && type.lptdesc != nullptr && type.lptdesc->vt == VT_BSTR;
      const std::string name = p + 1 < named ? standin::BstrToUtf8(found[p + 1]) : std::string();
      if (byReferenceString) {
        strings += (strings.empty() ? "" : ", ") + name;
        if (step.parameter.empty()) chosen = p;
      }
      if (!step.parameter.empty() && byReferenceString && name.size() == step.parameter.size()) {
        bool same = true;
        for (std::size_t i = 0; i < name.size(); ++i)
          same = same && std::tolower(static_cast<unsigned char>(name[i])) ==
                             std::tolower(static_cast<unsigned char>(step.parameter[i]));
        if (same) chosen = p;
      }
    }
    for (BSTR name : found) SysFreeString(name);
  }
  if (!chosen) {
    problem = step.member + " has " +
              (strings.empty() ? std::string("no by-reference string parameter to answer in")
                               : "no by-reference string parameter " + step.parameter + " (it has " + strings + ")");
    return false;
  }
  std::string line;
  if (!Utf8ToAnsi(step.answer, line)) {
    problem = "the answer \"" + step.answer + "\" has a character the host's code page lacks";
    return false;
  }
  held->sink->SetLine(id, *chosen, std::move(line));
  return true;
}

}  // namespace cadhost
