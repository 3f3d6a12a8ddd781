// The type library both module files carry as resource TYPELIB 1, read as
// a client's type browser reads it: the library, its eight entries in
// order, and the members of the dual interfaces and the event interfaces.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/vistamere_lib.h"
#include "scenario/automation_client.h"

namespace hover_test {
namespace {

constexpr const char* kModules[] = {VISTAMERE_16_PATH, VISTAMERE_15_PATH};

std::string Utf8(BSTR text) {
  std::string result = standin::BstrToUtf8(text);
  SysFreeString(text);
  return result;
}

standin::ComPtr<ITypeLib> LibraryOf(const char* module) {
  standin::ComPtr<ITypeLib> library;
  EXPECT_EQ(LoadTypeLib(Wide(module).c_str(), library.put()), S_OK);
  return library;
}

TEST(TypeLibrary, TheLibraryAndItsEntriesInOrder) {
  struct Entry {
    const char* name;
    TYPEKIND kind;
    const GUID& guid;
    const char* help;
    WORD flags;  // the flags a client tests, among those the entry has
  };
  constexpr WORD kDual = TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION;
  const Entry kEntries[] = {
      {"IExtender", TKIND_DISPATCH, IID_IExtender, "Vistamere Extender Interface", kDual},
      {"IApplication", TKIND_DISPATCH, IID_IApplication, "Vistamere IApplication Interface", kDual},
      {"IScopeWindow", TKIND_DISPATCH, IID_IScopeWindow, "Vistamere IScopeWindow Interface", kDual},
      {"_IApplicationEvents", TKIND_DISPATCH, DIID__IApplicationEvents, "_IApplicationEvents Interface", 0},
      {"Application", TKIND_COCLASS, CLSID_Application, "Vistamere Application Class", TYPEFLAG_FCANCREATE},
      {"_IScopeWindowEvents", TKIND_DISPATCH, DIID__IScopeWindowEvents, "_IScopeWindowEvents Interface", 0},
      {"_IExtenderEvents", TKIND_DISPATCH, DIID__IExtenderEvents, "Vistamere Entity Extension Interface", 0},
      {"Extender", TKIND_COCLASS, CLSID_Extender, "Vistamere Extender", TYPEFLAG_FCANCREATE},
  };
  for (const char* module : kModules) {
    SCOPED_TRACE(module);
    standin::ComPtr<ITypeLib> library = LibraryOf(module);
    ASSERT_TRUE(library);
    TLIBATTR* attributes = nullptr;
    ASSERT_EQ(library->GetLibAttr(&attributes), S_OK);
    EXPECT_TRUE(IsEqualGUID(attributes->guid, LIBID_VistamereLib));
    EXPECT_EQ(attributes->wMajorVerNum, 3);
    EXPECT_EQ(attributes->wMinorVerNum, 0);
    EXPECT_EQ(attributes->lcid, 0x0409u);
    EXPECT_EQ(attributes->syskind, SYS_WIN32);
    library->ReleaseTLibAttr(attributes);
    BSTR name = nullptr, help = nullptr;
    ASSERT_EQ(library->GetDocumentation(-1, &name, &help, nullptr, nullptr), S_OK);
    EXPECT_EQ(Utf8(name), "VistamereLib");
    EXPECT_EQ(Utf8(help), "Vistamere 3.0 Type Library");

    ASSERT_EQ(library->GetTypeInfoCount(), std::size(kEntries));
    for (UINT i = 0; i < std::size(kEntries); ++i) {
      const Entry& entry = kEntries[i];
      SCOPED_TRACE(entry.name);
      ASSERT_EQ(library->GetDocumentation(static_cast<INT>(i), &name, &help, nullptr, nullptr), S_OK);
      EXPECT_EQ(Utf8(name), entry.name);
      EXPECT_EQ(Utf8(help), entry.help);
      standin::ComPtr<ITypeInfo> info;
      ASSERT_EQ(library->GetTypeInfo(i, info.put()), S_OK);
      TYPEATTR* type = nullptr;
      ASSERT_EQ(info->GetTypeAttr(&type), S_OK);
      EXPECT_EQ(type->typekind, entry.kind);
      EXPECT_TRUE(IsEqualGUID(type->guid, entry.guid));
      EXPECT_EQ(type->wTypeFlags & (kDual | TYPEFLAG_FCANCREATE), entry.flags);
      info->ReleaseTypeAttr(type);
    }
  }
}

// One member as a type browser lists it.
struct Member {
  const char* name;
  MEMBERID id;
  INVOKEKIND kind;
  const char* help;
};

// The members of an interface, in vtable order for a dual interface's
// vtable side (slot 7 onwards, after IUnknown and IDispatch).
std::vector<std::string> MembersOf(ITypeInfo* info, bool checkSlots) {
  std::vector<std::string> lines;
  TYPEATTR* type = nullptr;
  if (info->GetTypeAttr(&type) != S_OK) return lines;
  const WORD count = type->cFuncs;
  info->ReleaseTypeAttr(type);
  for (UINT i = 0; i < count; ++i) {
    FUNCDESC* function = nullptr;
    if (info->GetFuncDesc(i, &function) != S_OK) continue;
    BSTR name = nullptr, help = nullptr;
    info->GetDocumentation(function->memid, &name, &help, nullptr, nullptr);
    std::string line = Utf8(name) + " " + std::to_string(function->memid) + " " +
                       std::to_string(static_cast<int>(function->invkind)) + " " + Utf8(help);
    // The slot's offset in the vtables of this process.
    if (checkSlots) line += " slot " + std::to_string(function->oVft / static_cast<SHORT>(sizeof(void*)));
    lines.push_back(line);
    info->ReleaseFuncDesc(function);
  }
  return lines;
}

TEST(TypeLibrary, MembersCarryTheirIdsKindsHelpAndSlots) {
  struct Interface {
    const char* name;
    const GUID& guid;
    bool vtableSide;
    std::vector<std::string> members;
  };
  const Interface kInterfaces[] = {
      {"IApplication", IID_IApplication, true,
       {"Enabled 1 2 Application state slot 7", "Enabled 1 4 Application state slot 8",
        "TimerInterval 2 2 Timer interval slot 9", "TimerInterval 2 4 Timer interval slot 10",
        "DefaultScopeFont 3 2 Default scope window font attributes slot 11",
        "DefaultScopeFont 3 4 Default scope window font attributes slot 12",
        "DefaultNested 4 2 Display information about nested objects by default slot 13",
        "DefaultNested 4 4 Display information about nested objects by default slot 14",
        "PreservePreviousSet 5 2 Preserve the 'Previous' selection set when displaying scope window slot 15",
        "PreservePreviousSet 5 4 Preserve the 'Previous' selection set when displaying scope window slot 16",
        "ButtonVisible 6 2 State of status bar button slot 17", "ButtonVisible 6 4 State of status bar button slot 18",
        "LoadAtStartup 7 2 Automatic loading at startup slot 19",
        "LoadAtStartup 7 4 Automatic loading at startup slot 20",
        "ScopeWindow 8 2 Current scope window object slot 21"}},
      {"IScopeWindow", IID_IScopeWindow, true,
       {"Visible 1 2 Scope window state slot 7", "Engage 2 1 Enagage or disengage scope window slot 8",
        "MainFont 3 2 Main scope window font attributes slot 9",
        "MainFont 3 4 Main scope window font attributes slot 10"}},
      {"IExtender", IID_IExtender, true,
       {"ObjectClass 1 2 AutoCAD object type that is extended slot 7",
        "ObjectClass 1 4 AutoCAD object type that is extended slot 8"}},
      {"_IApplicationEvents", DIID__IApplicationEvents, false, {"Destroyed 1 1 Fired when Vistamere is unloaded"}},
      {"_IScopeWindowEvents", DIID__IScopeWindowEvents, false,
       {"Destroyed 1 1 Fired when scope window is destroyed"}},
      {"_IExtenderEvents", DIID__IExtenderEvents, false,
       {"AddScopeText 1 1 Fired when scope window is displayed for 'AcadEntity'"}},
  };
  for (const char* module : kModules) {
    SCOPED_TRACE(module);
    standin::ComPtr<ITypeLib> library = LibraryOf(module);
    ASSERT_TRUE(library);
    for (const Interface& row : kInterfaces) {
      SCOPED_TRACE(row.name);
      standin::ComPtr<ITypeInfo> info;
      ASSERT_EQ(library->GetTypeInfoOfGuid(row.guid, info.put()), S_OK);
      if (row.vtableSide) {
        // The vtable side of the dual interface.
        HREFTYPE vtable = 0;
        ASSERT_EQ(info->GetRefTypeOfImplType(static_cast<UINT>(-1), &vtable), S_OK);
        standin::ComPtr<ITypeInfo> side;
        ASSERT_EQ(info->GetRefTypeInfo(vtable, side.put()), S_OK);
        info = side;
      }
      EXPECT_THAT(MembersOf(info.get(), row.vtableSide), ::testing::ElementsAreArray(row.members));
    }
  }
}

TEST(TypeLibrary, AddScopeTextTakesTheEntityAndThreeStringsByReference) {
  standin::ComPtr<ITypeLib> library = LibraryOf(VISTAMERE_16_PATH);
  ASSERT_TRUE(library);
  standin::ComPtr<ITypeInfo> info;
  ASSERT_EQ(library->GetTypeInfoOfGuid(DIID__IExtenderEvents, info.put()), S_OK);
  FUNCDESC* function = nullptr;
  ASSERT_EQ(info->GetFuncDesc(0, &function), S_OK);
  ASSERT_EQ(function->cParams, 4);
  EXPECT_EQ(function->lprgelemdescParam[0].tdesc.vt, VT_DISPATCH);
  EXPECT_EQ(function->lprgelemdescParam[0].paramdesc.wParamFlags & (PARAMFLAG_FIN | PARAMFLAG_FOUT), PARAMFLAG_FIN);
  for (int i = 1; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(function->lprgelemdescParam[i].tdesc.vt, VT_PTR);
    EXPECT_EQ(function->lprgelemdescParam[i].tdesc.lptdesc->vt, VT_BSTR);
    EXPECT_EQ(function->lprgelemdescParam[i].paramdesc.wParamFlags & (PARAMFLAG_FIN | PARAMFLAG_FOUT),
              PARAMFLAG_FIN | PARAMFLAG_FOUT);
  }
  info->ReleaseFuncDesc(function);
  BSTR names[5] = {};
  UINT count = 0;
  ASSERT_EQ(info->GetNames(1, names, 5, &count), S_OK);
  ASSERT_EQ(count, 5u);
  EXPECT_EQ(Utf8(names[0]), "AddScopeText");
  EXPECT_EQ(Utf8(names[1]), "AcadEntity");
  EXPECT_EQ(Utf8(names[2]), "Prefix");
  EXPECT_EQ(Utf8(names[3]), "Body");
  EXPECT_EQ(Utf8(names[4]), "Suffix");
}

}  // namespace
}  // namespace hover_test
