// The framework's module state: the resource handle decides where strings
// are found, the resource chain is searched after it, and state scopes
// restore what they changed.
#include "framework/module_state.h"

#include "framework/cstring.h"
#include "framework/extension_module.h"
#include "platform/framework/framework_test_support.h"
#include "win32/resource.h"

namespace standin::testing {
namespace {

using ModuleState = FrameworkTest;

// The baseline the later tests rely on: SetUp resets the framework before it loads the resource
// module, and loading that module changes neither the instance handle nor the resource handle.
TEST_F(ModuleState, StartsWithTheMainProgram) {
  EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
  EXPECT_EQ(AfxGetInstanceHandle(), Program());
  EXPECT_EQ(AfxGetResourceHandle(), Program());
  EXPECT_TRUE(AfxGetAppModuleState()->m_libraryList.empty());
}

// Each row picks a language and a resource handle, loads one string id and compares the bytes; a
// row without text expects the load to fail.
TEST_F(ModuleState, ResourceHandleDecidesWhereStringsAreFound) {
  enum class Source { kProgram, kModule };
  struct Case {
    const char* name;
    Source resources;
    LANGID language;
    UINT id;
    const char* utf8;  // nullptr: not found
  };
  // String tables are stored in blocks of 16, and an id lives in block id / 16 + 1. Ids 1 to 5
  // therefore share block 1 while id 17 is in block 2, which is why a missing entry and a missing
  // block are separate rows.
  constexpr Case kCases[] = {
      {"program, English", Source::kProgram, 1033, 1, "Framework test program"},
      {"program, Chinese", Source::kProgram, 2052, 1, "框架测试程序"},
      {"program, second block", Source::kProgram, 2052, 17, "第二块"},
      {"missing in Chinese falls back to English", Source::kProgram, 2052, 3, "English only"},
      {"converted to 1252", Source::kProgram, 1033, 4, "Café"},
      {"converted to 936", Source::kProgram, 2052, 4, "Café"},
      {"module, English", Source::kModule, 1033, 1, "Resource module"},
      {"module, Chinese", Source::kModule, 2052, 1, "资源模块"},
      // The module has block 1 but not entry 2: the block decides the
      // module, so the program's entry is not used.
      {"module lacks the entry", Source::kModule, 1033, 2, nullptr},
      {"module lacks the block", Source::kModule, 1033, 17, nullptr},
      {"program lacks the entry", Source::kProgram, 1033, 5, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Set before the load, because the language selects both the string table and the code page
    // the text is converted to.
    ASSERT_TRUE(SetUiLanguage(c.language));
    AfxSetResourceHandle(c.resources == Source::kProgram ? Program() : Module());
    // Known text, so that a failed load that clears or overwrites the string is noticed.
    CString text("unchanged");
    if (c.utf8 == nullptr) {
      EXPECT_FALSE(text.LoadString(c.id));
      EXPECT_EQ(text, "unchanged");
      continue;
    }
    ASSERT_TRUE(text.LoadString(c.id));
    // Compared as code page bytes: the last letter of "Café" is the single byte E9 in 1252 but the
    // pair A8 A6 in 936.
    EXPECT_EQ(std::string(text), InCodePage(c.utf8, c.language == 2052 ? 936 : 1252));
  }
  // Language and handle are set again so that this check does not depend on which row came last in
  // the table.
  ASSERT_TRUE(SetUiLanguage(1033));
  AfxSetResourceHandle(Program());
  CString cafe;
  ASSERT_TRUE(cafe.LoadString(4));
  EXPECT_EQ(std::string(cafe), "Caf\xE9");  // 1252 bytes, not UTF-8
}

TEST_F(ModuleState, ResourceChainIsSearchedAfterTheResourceHandle) {
  AFX_EXTENSION_MODULE extension = {FALSE, nullptr, nullptr};
  ASSERT_TRUE(AfxInitExtensionModule(extension, Module()));
  CString text;
  EXPECT_FALSE(text.LoadString(40));  // not in the program, module not chained yet

  // The pointer is not kept: construction itself links the object into the state's library list,
  // as the next line checks.
  new CDynLinkLibrary(extension);
  ASSERT_EQ(AfxGetAppModuleState()->m_libraryList.size(), 1u);
  ASSERT_TRUE(text.LoadString(40));
  EXPECT_EQ(text, "Only in the module");
  // The lookup takes the block number, not the string id: 40 / 16 + 1 = 3.
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEA(3), RT_STRING), Module());
  // The resource handle's own module comes first.
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEA(1), RT_STRING), Program());
  // Both modules have string 1, so the text shows which of them was searched first.
  ASSERT_TRUE(text.LoadString(1));
  EXPECT_EQ(text, "Framework test program");

  AfxTermExtensionModule(extension);
  EXPECT_TRUE(AfxGetAppModuleState()->m_libraryList.empty());
  text = "kept";
  EXPECT_FALSE(text.LoadString(40));
  EXPECT_EQ(text, "kept");
}

TEST_F(ModuleState, SystemLibrariesAreNotSearchedForApplicationResources) {
  AFX_EXTENSION_MODULE extension = {FALSE, nullptr, nullptr};
  ASSERT_TRUE(AfxInitExtensionModule(extension, Module()));
  // TRUE marks the library as a system one. It is linked like any other, yet string 40, which the
  // module does have, is not found through it.
  new CDynLinkLibrary(extension, TRUE);
  CString text;
  EXPECT_FALSE(text.LoadString(40));
}

TEST_F(ModuleState, ExtensionModuleAttachesOnce) {
  AFX_EXTENSION_MODULE extension = {FALSE, nullptr, nullptr};
  // A null module is refused, and the structure stays as it was, so it can still be attached
  // afterwards.
  EXPECT_FALSE(AfxInitExtensionModule(extension, nullptr));
  EXPECT_FALSE(extension.bInitialized);
  EXPECT_EQ(extension.hModule, nullptr);

  ASSERT_TRUE(AfxInitExtensionModule(extension, Module()));
  EXPECT_TRUE(extension.bInitialized);
  EXPECT_EQ(extension.hModule, Module());
  EXPECT_EQ(extension.hResource, Module());
  // A second attach does nothing.
  EXPECT_TRUE(AfxInitExtensionModule(extension, Program()));
  // The second call also returns TRUE, so the unchanged handle is what shows that the other module
  // was ignored.
  EXPECT_EQ(extension.hModule, Module());
}

TEST_F(ModuleState, TerminationRemovesOnlyThatModulesLibraries) {
  AFX_EXTENSION_MODULE mine = {FALSE, nullptr, nullptr};
  AFX_EXTENSION_MODULE other = {FALSE, nullptr, nullptr};
  ASSERT_TRUE(AfxInitExtensionModule(mine, Module()));
  ASSERT_TRUE(AfxInitExtensionModule(other, Program()));
  new CDynLinkLibrary(other);
  auto* library = new CDynLinkLibrary(mine);
  // A reference to the live list, so the later checks see each change without fetching it again.
  std::vector<CDynLinkLibrary*>& chain = AfxGetAppModuleState()->m_libraryList;
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain.front(), library);  // newest first

  AfxTermExtensionModule(mine);
  ASSERT_EQ(chain.size(), 1u);
  EXPECT_EQ(chain.front()->m_hModule, Program());
  // Termination took the library off the list but left the structure usable: a new library is
  // built from it without another attach.
  new CDynLinkLibrary(mine);
  // With TRUE the whole list is emptied, including the library of the other module, which was
  // never terminated itself.
  AfxTermExtensionModule(mine, TRUE);
  EXPECT_TRUE(chain.empty());
}

TEST_F(ModuleState, ManagedStateScopesRestoreTheirPredecessor) {
  AFX_MODULE_STATE moduleState;
  moduleState.m_hCurrentInstanceHandle = Module();
  moduleState.m_hCurrentResourceHandle = Module();
  AFX_MODULE_STATE inner;
  inner.m_hCurrentResourceHandle = Program();
  {
    // The macro declares a guard that lasts to the end of the enclosing block, so the braces
    // decide when the previous state returns.
    AFX_MANAGE_STATE(&moduleState);
    EXPECT_EQ(AfxGetModuleState(), &moduleState);
    EXPECT_EQ(AfxGetInstanceHandle(), Module());
    CString text;
    ASSERT_TRUE(text.LoadString(1));
    EXPECT_EQ(text, "Resource module");
    {
      AFX_MANAGE_STATE(&inner);
      EXPECT_EQ(AfxGetResourceHandle(), Program());
    }
    EXPECT_EQ(AfxGetModuleState(), &moduleState);
    // Setting the handle inside a scope changes that scope's state only.
    AfxSetResourceHandle(Program());
    // The app state was not current at that moment, so the new handle went into this local state.
    EXPECT_EQ(moduleState.m_hCurrentResourceHandle, Program());
  }
  EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
  EXPECT_EQ(AfxGetResourceHandle(), Program());
}

}  // namespace
}  // namespace standin::testing
