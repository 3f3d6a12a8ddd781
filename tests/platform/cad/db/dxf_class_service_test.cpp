// The DXF class service: names registered by the modules that provide them,
// and the module loaded on demand for a name, from the installation's
// manifest.
#include "cad/db/dxf_class_service.h"

#include <gtest/gtest.h>

#include <string>

#include "cad/rx/dynamic_linker.h"
#include "cad/rx/host_profile.h"
#include "cad/rx/rx_class.h"
#include "cad/rx/rx_dictionary.h"

namespace {

class HostScope {
 public:
  explicit HostScope(standin::HostVersion version) : m_saved(standin::hostProfile()) {
    standin::HostProfile profile = m_saved;
    profile.version = version;
    standin::setHostProfile(profile);
  }
  ~HostScope() { standin::setHostProfile(m_saved); }
  HostScope(const HostScope&) = delete;
  HostScope& operator=(const HostScope&) = delete;

 private:
  standin::HostProfile m_saved;
};

TEST(DxfClassService, ANameBelongsToOneClassUntilItIsWithdrawn) {
  using standin::DxfRecordKind;
  EXPECT_TRUE(standin::registerDxfClass("TEST_GEAR", "TestGear", DxfRecordKind::kEntity));
  // The same registration again is harmless; another class is refused.
  EXPECT_TRUE(standin::registerDxfClass("TEST_GEAR", "TestGear", DxfRecordKind::kEntity));
  EXPECT_FALSE(standin::registerDxfClass("TEST_GEAR", "TestOtherGear", DxfRecordKind::kEntity));
  EXPECT_FALSE(standin::registerDxfClass("", "TestGear", DxfRecordKind::kEntity));
  DxfRecordKind kind = DxfRecordKind::kObject;
  EXPECT_STREQ(standin::dxfClassName("TEST_GEAR", &kind), "TestGear");
  EXPECT_EQ(kind, DxfRecordKind::kEntity);
  // Registered names need no module.
  EXPECT_TRUE(standin::demandLoadDxfClass("TEST_GEAR"));
  standin::unregisterDxfClass("TEST_GEAR");
  EXPECT_EQ(standin::dxfClassName("TEST_GEAR"), nullptr);
  EXPECT_FALSE(standin::demandLoadDxfClass("TEST_GEAR"));
}

TEST(DxfClassService, LoadsTheModuleThatProvidesANameFromItsRelease) {
  struct Row {
    const char* name;
    standin::HostVersion version;
    const char* dxfName;
    const char* className;  // nullptr: nothing loads
  };
  const Row rows[] = {
      {"image on release 15", standin::HostVersion::k2002, "IMAGE", "AcDbRasterImage"},
      {"image definition on release 16", standin::HostVersion::k2006, "IMAGEDEF", "AcDbRasterImageDef"},
      {"table on release 16", standin::HostVersion::k2006, "ACAD_TABLE", "AcDbTable"},
      {"table on release 15", standin::HostVersion::k2002, "ACAD_TABLE", nullptr},
      {"a name no module provides", standin::HostVersion::k2006, "MLEADER", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    HostScope host(row.version);
    const bool loaded = standin::demandLoadDxfClass(row.dxfName);
    EXPECT_EQ(loaded, row.className != nullptr);
    if (!loaded) {
      EXPECT_EQ(standin::dxfClassName(row.dxfName), nullptr);
      continue;
    }
    EXPECT_STREQ(standin::dxfClassName(row.dxfName), row.className);
    AcRxClass* cls = AcRxClass::cast(acrxClassDictionary->at(row.className));
    ASSERT_NE(cls, nullptr);
    // The module that registered it unloads again, and takes its names.
    const std::string module = cls->standinModuleFile();
    EXPECT_TRUE(acrxUnloadModule(module.c_str()));
    EXPECT_EQ(standin::dxfClassName(row.dxfName), nullptr);
  }
}

}  // namespace
