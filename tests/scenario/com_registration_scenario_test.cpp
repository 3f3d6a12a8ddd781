// Self-registration as the registry shows it: what loading the module
// writes under HKEY_CLASSES_ROOT, what DllUnregisterServer removes, a
// module file whose path holds a quote, and a user who may not write the
// machine's classes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scenario/automation_scenario.h"
#include "win32/module.h"

namespace hover_test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr const char* kApplicationClsid = "{F24A58D7-96AC-4BA6-85A6-FA4CD18EAF5F}";
constexpr const char* kExtenderClsid = "{1FC292BA-3796-42E9-831D-5842D0C8635F}";
constexpr const char* kLibraryId = "{6B47CE83-0B39-4A4D-B269-AB1DA55F4FA4}";
constexpr const char* kAppId = "{374E29EA-DE06-4BA5-82F3-046B9AC2D289}";
// The interfaces the library registers for marshalling: the three dual
// interfaces and the three event interfaces.
constexpr const char* kInterfaces[] = {
    "{F1F7D6FE-1B5D-4513-8941-1F5F4B0CD636}", "{D524CDC8-5FD5-46E2-BA78-35CF7E71B63F}",
    "{317D8481-9811-473A-B67C-C17E2889B509}", "{ED3D1871-F305-497F-A81D-293439D4415C}",
    "{93E67875-D909-41E8-9136-0F2E2B25E407}", "{7C8AF7CC-76A9-4CB1-8023-E652C520B724}",
};

// Every key and value below root\path, one line each: "key" for a key and
// "key|name=data" for a value ("key|=data" for the default), in the order
// the registry enumerates them. Empty when the key does not exist.
void Walk(HKEY root, const std::string& path, std::vector<std::string>& lines) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  lines.push_back(path);
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD nameSize = sizeof name;
    char data[1024];
    DWORD dataSize = sizeof data;
    DWORD type = 0;
    if (RegEnumValueA(key, i, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataSize) !=
        ERROR_SUCCESS)
      break;
    lines.push_back(path + "|" + name + "=" + (type == REG_SZ ? std::string(data) : std::string("(not a string)")));
  }
  std::vector<std::string> subkeys;
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD nameSize = sizeof name;
    if (RegEnumKeyExA(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    subkeys.push_back(name);
  }
  RegCloseKey(key);
  for (const std::string& subkey : subkeys) Walk(root, path + "\\" + subkey, lines);
}

std::vector<std::string> Tree(const std::string& path) {
  std::vector<std::string> lines;
  Walk(HKEY_CLASSES_ROOT, path, lines);
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::vector<std::string> Sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The class key of a class registered from module.
std::vector<std::string> ClassKey(const char* clsid, const char* description, const char* progId,
                                  const char* independent, const std::string& module) {
  const std::string key = std::string("CLSID\\") + clsid;
  return Sorted({
      key,
      key + "|=" + description,
      key + "|AppID=" + kAppId,
      key + "\\InprocServer32",
      key + "\\InprocServer32|=" + module,
      key + "\\InprocServer32|ThreadingModel=Apartment",
      key + "\\ProgID",
      key + "\\ProgID|=" + progId,
      key + "\\Programmable",
      key + "\\TypeLib",
      key + "\\TypeLib|=" + kLibraryId,
      key + "\\VersionIndependentProgID",
      key + "\\VersionIndependentProgID|=" + independent,
  });
}

std::vector<std::string> VersionedProgId(const char* progId, const char* description, const char* clsid) {
  const std::string key = progId;
  return Sorted({key, key + "|=" + description, key + "\\CLSID", key + "\\CLSID|=" + clsid});
}

std::vector<std::string> IndependentProgId(const char* progId, const char* description, const char* clsid,
                                           const char* current) {
  const std::string key = progId;
  return Sorted({key, key + "|=" + description, key + "\\CLSID", key + "\\CLSID|=" + clsid, key + "\\CurVer",
                 key + "\\CurVer|=" + current});
}

using ServerExport = HRESULT (*)();

class ComRegistration : public AutomationScenario {
 protected:
  // The expected content of every key the module writes, for module.
  void ExpectRegisteredFrom(const std::string& module) {
    EXPECT_THAT(Tree(std::string("CLSID\\") + kApplicationClsid),
                ElementsAreArray(ClassKey(kApplicationClsid, "Vistamere Application Class",
                                          "Vistamere.Application.1", "Vistamere.Application", module)));
    EXPECT_THAT(Tree(std::string("CLSID\\") + kExtenderClsid),
                ElementsAreArray(ClassKey(kExtenderClsid, "Extender Class", "Vistamere.Extender.1",
                                          "Vistamere.Extender", module)));
    EXPECT_THAT(Tree("Vistamere.Application.1"),
                ElementsAreArray(VersionedProgId("Vistamere.Application.1", "Vistamere Application Class",
                                                 kApplicationClsid)));
    EXPECT_THAT(Tree("Vistamere.Application"),
                ElementsAreArray(IndependentProgId("Vistamere.Application", "Vistamere Application Class",
                                                   kApplicationClsid, "Vistamere.Application.1")));
    EXPECT_THAT(Tree("Vistamere.Extender.1"),
                ElementsAreArray(VersionedProgId("Vistamere.Extender.1", "Extender Class", kExtenderClsid)));
    EXPECT_THAT(Tree("Vistamere.Extender"),
                ElementsAreArray(IndependentProgId("Vistamere.Extender", "Extender Class", kExtenderClsid,
                                                   "Vistamere.Extender.1")));
    // No AppID key of its own.
    EXPECT_THAT(Tree(std::string("AppID\\") + kAppId), IsEmpty());
    // The type library, with the module's folder for help.
    const std::string library = std::string("TypeLib\\") + kLibraryId + "\\3.0";
    EXPECT_EQ(ReadStored(HKEY_CLASSES_ROOT, library.c_str(), "").AsString(), "Vistamere 3.0 Type Library");
    EXPECT_EQ(ReadStored(HKEY_CLASSES_ROOT, (library + "\\409\\win32").c_str(), "").AsString(), module);
    const std::string folder = module.substr(0, module.find_last_of('/') + 1);
    EXPECT_EQ(ReadStored(HKEY_CLASSES_ROOT, (library + "\\HELPDIR").c_str(), "").AsString(), folder);
    for (const char* iid : kInterfaces) {
      SCOPED_TRACE(iid);
      const std::string key = std::string("Interface\\") + iid + "\\TypeLib";
      EXPECT_EQ(ReadStored(HKEY_CLASSES_ROOT, key.c_str(), "").AsString(), kLibraryId);
    }
  }

  HRESULT CallExport(const char* path, const char* name) {
    HMODULE module = LoadLibraryA(path);
    EXPECT_NE(module, nullptr);
    if (module == nullptr) return E_FAIL;
    auto call = reinterpret_cast<ServerExport>(GetProcAddress(module, name));
    EXPECT_NE(call, nullptr);
    const HRESULT hr = call != nullptr ? call() : E_FAIL;
    FreeLibrary(module);
    return hr;
  }

  // A copy of the built module at a path of the test's choosing.
  std::string CopyModuleTo(const std::string& folderName) {
    const std::filesystem::path folder = std::filesystem::path(session().profile().directory()) / folderName;
    std::filesystem::create_directories(folder);
    const std::filesystem::path copy = folder / std::filesystem::path(GetParam().path).filename();
    std::filesystem::copy_file(GetParam().path, copy, std::filesystem::copy_options::overwrite_existing);
    return copy.string();
  }
};

INSTANTIATE_TEST_SUITE_P(BothBuilds, ComRegistration, ::testing::ValuesIn(kBothBuilds), CaseName);

TEST_P(ComRegistration, LoadingRegistersExactlyTheClassesAndTheLibrary) {
  Load();
  EXPECT_THAT(standin::commandLineText(), Not(HasSubstr("Failed to register COM server.")));
  ExpectRegisteredFrom(GetParam().path);
  // A second load rewrites the keys rather than adding to them.
  Unload();
  Load();
  ExpectRegisteredFrom(GetParam().path);
}

TEST_P(ComRegistration, TheModuleLoadedLastIsTheRegisteredServer) {
  // Both builds register the same classes and library.
  const char* other = std::string(GetParam().path) == VISTAMERE_16_PATH ? VISTAMERE_15_PATH : VISTAMERE_16_PATH;
  Load();
  Unload();
  standin::setHostProfile({GetParam().host == standin::HostVersion::k2006 ? standin::HostVersion::k2002
                                                                           : standin::HostVersion::k2006,
                           standin::HostProduct::kAutoCAD});
  ASSERT_TRUE(acrxLoadModule(other, false));
  standin::RunPendingMessages();
  ExpectRegisteredFrom(other);
  EXPECT_TRUE(acrxUnloadModule(other));
}

TEST_P(ComRegistration, UnregisteringRemovesTheKeysAndLeavesTheClsidKey) {
  Load();
  ASSERT_EQ(CallExport(GetParam().path, "DllUnregisterServer"), S_OK);
  for (const std::string& key :
       {std::string("CLSID\\") + kApplicationClsid, std::string("CLSID\\") + kExtenderClsid,
        std::string("Vistamere.Application"), std::string("Vistamere.Application.1"),
        std::string("Vistamere.Extender"), std::string("Vistamere.Extender.1"),
        std::string("TypeLib\\") + kLibraryId}) {
    SCOPED_TRACE(key);
    EXPECT_THAT(Tree(key), IsEmpty());
  }
  for (const char* iid : kInterfaces) {
    SCOPED_TRACE(iid);
    EXPECT_THAT(Tree(std::string("Interface\\") + iid), IsEmpty());
  }
  EXPECT_THAT(Tree("CLSID"), Not(IsEmpty()));
  CLSID clsid{};
  EXPECT_NE(CLSIDFromProgID(u"Vistamere.Application", &clsid), S_OK);

  // And registering again puts everything back.
  ASSERT_EQ(CallExport(GetParam().path, "DllRegisterServer"), S_OK);
  ExpectRegisteredFrom(GetParam().path);
}

TEST_P(ComRegistration, AModulePathWithAQuoteIsRegisteredAsItIs) {
  // A quote would end the script's quoted text if it were not doubled; a
  // replacement's name inside the path is text like any other.
  const std::string module = CopyModuleTo("it's %APPID% a folder' = s 'x");
  ASSERT_TRUE(acrxLoadModule(module.c_str(), false));
  standin::RunPendingMessages();
  EXPECT_THAT(standin::commandLineText(), Not(HasSubstr("Failed to register COM server.")));
  ExpectRegisteredFrom(module);
  EXPECT_TRUE(acrxUnloadModule(module.c_str()));
}

TEST_P(ComRegistration, APathTooLongForThePathBufferRegistersNothing) {
  // 260 characters and more do not fit the platform's path buffer; a cut
  // path would register another file.
  std::string folder(300, 'x');
  folder[100] = '/';
  folder[200] = '/';
  const std::string module = CopyModuleTo(folder);
  ASSERT_GE(module.size(), 260u);
  ASSERT_TRUE(acrxLoadModule(module.c_str(), false));
  standin::RunPendingMessages();
  EXPECT_THAT(standin::commandLineText(), HasSubstr("Failed to register COM server.\n"));
  EXPECT_THAT(Tree(std::string("CLSID\\") + kApplicationClsid), IsEmpty());
  EXPECT_TRUE(acrxUnloadModule(module.c_str()));
}

TEST_P(ComRegistration, AStandardUserIsToldAndKeepsAnEarlierRegistration) {
  Load();
  Unload();
  ASSERT_EQ(standin::SetRegistryProfile(session().profile().directory(), standin::RegistryUser::kStandard),
            ERROR_SUCCESS);
  standin::clearCommandLine();
  Load();
  EXPECT_THAT(standin::commandLineText(), HasSubstr("Failed to register COM server.\n"));
  // The module goes on loading, and the objects work through the earlier
  // registration.
  EXPECT_THAT(standin::commandLineText(), HasSubstr("Vistamere loaded."));
  ExpectRegisteredFrom(GetParam().path);
  LateBound app = Application();
  EXPECT_TRUE(app);
}

TEST_P(ComRegistration, TheClassObjectsAnswerForTheirClassesOnly) {
  Load();
  HMODULE module = LoadLibraryA(GetParam().path);
  ASSERT_NE(module, nullptr);
  auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module, "DllGetClassObject"));
  auto canUnloadNow = reinterpret_cast<LPFNCANUNLOADNOW>(GetProcAddress(module, "DllCanUnloadNow"));
  ASSERT_NE(getClassObject, nullptr);
  ASSERT_NE(canUnloadNow, nullptr);

  void* object = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(getClassObject(CLSID_StdFont, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(getClassObject(CLSID_Extender, IID_IClassFactory, nullptr), E_POINTER);

  // Nothing holds the module until an object exists.
  EXPECT_EQ(canUnloadNow(), S_OK);
  {
    standin::ComPtr<IClassFactory> extenders;
    ASSERT_EQ(getClassObject(CLSID_Extender, IID_IClassFactory, extenders.put_void()), S_OK);
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    ASSERT_EQ(extenders->LockServer(TRUE), S_OK);
    extenders.reset();
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    ASSERT_EQ(getClassObject(CLSID_Extender, IID_IClassFactory, extenders.put_void()), S_OK);
    ASSERT_EQ(extenders->LockServer(FALSE), S_OK);
    // An extender asked for an interface it lacks is destroyed at once.
    void* refused = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(extenders->CreateInstance(nullptr, IID_IScopeWindow, &refused), E_NOINTERFACE);
    EXPECT_EQ(refused, nullptr);
  }
  EXPECT_EQ(canUnloadNow(), S_OK);
  {
    // The application class object makes the one application object, whose
    // listening holds the module from then on.
    standin::ComPtr<IClassFactory> applications;
    ASSERT_EQ(getClassObject(CLSID_Application, IID_IClassFactory, applications.put_void()), S_OK);
    standin::ComPtr<IUnknown> refused;
    EXPECT_EQ(applications->CreateInstance(reinterpret_cast<IUnknown*>(applications.get()), IID_IUnknown,
                                           refused.put_void()),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(applications->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
  }
  EXPECT_EQ(canUnloadNow(), S_FALSE);
  FreeLibrary(module);
}

}  // namespace
}  // namespace hover_test
