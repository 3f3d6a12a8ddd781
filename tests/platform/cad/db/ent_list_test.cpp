// Entity data lists with extended data: acdbEntGetX gives the applications
// asked for after -3, and acdbEntMake takes them back when registered.
#include "cad/db/ent_list.h"

#include <gtest/gtest.h>

#include <string>

#include "cad/support/drawing_builder.h"
#include "cad/db/entities/entity.h"

namespace {

// The applications after -3, in order, with the number of groups each has.
std::string xdata_apps(const resbuf* list) {
  std::string apps;
  bool inXdata = false;
  for (const resbuf* rb = list; rb != nullptr; rb = rb->rbnext) {
    if (rb->restype == -3) inXdata = true;
    if (inXdata && rb->restype == 1001) apps += std::string(apps.empty() ? "" : " ") + rb->resval.rstring;
    if (inXdata && rb->restype != 1001 && rb->restype != -3) apps += "+";
  }
  return inXdata ? apps : "(none)";
}

class EntListXdata : public ::testing::Test {
 protected:
  void SetUp() override {
    m_builder.regApp("PE_URL");
    m_builder.regApp("MYAPP");
    m_id = m_builder.point({1, 2, 3});
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, m_id, AcDb::kForWrite), Acad::eOk);
    standin::UniqueResbuf xdata(
        acutBuildList(1001, "PE_URL", 1000, "http://a.example", 1001, "MYAPP", 1070, 7, 1040, 2.5, 0));
    EXPECT_EQ(entity->setXData(xdata.get()), Acad::eOk);
    entity->close();
    ASSERT_EQ(acdbGetAdsName(m_name, m_id), Acad::eOk);
  }
  standin::DrawingBuilder m_builder;
  AcDbObjectId m_id;
  ads_name m_name{};
};

TEST_F(EntListXdata, AsksForApplicationsByNameOrAll) {
  struct Row {
    const char* name;
    const char* first;
    const char* second;
    const char* apps;
  };
  constexpr Row kRows[] = {
      {"no list", nullptr, nullptr, "(none)"},
      {"one application, any case", "pe_url", nullptr, "PE_URL+"},
      {"the other", "MYAPP", nullptr, "MYAPP++"},
      {"every application", "*", nullptr, "PE_URL+ MYAPP++"},
      {"an application without data", "ACAD", nullptr, "(none)"},
      {"two by name", "MYAPP", "PE_URL", "PE_URL+ MYAPP++"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    standin::UniqueResbuf args;
    if (row.first != nullptr) {
      args.reset(row.second != nullptr ? acutBuildList(RTSTR, row.first, RTSTR, row.second, 0)
                                       : acutBuildList(RTSTR, row.first, 0));
    }
    standin::UniqueResbuf list(row.first != nullptr ? acdbEntGetX(m_name, args.get()) : acdbEntGet(m_name));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(xdata_apps(list.get()), row.apps);
  }
}

TEST_F(EntListXdata, EntMakeKeepsRegisteredApplicationsOnly) {
  standin::UniqueResbuf all(acutBuildList(RTSTR, "*", 0));
  standin::UniqueResbuf list(acdbEntGetX(m_name, all.get()));
  ASSERT_EQ(acdbEntMake(list.get()), RTNORM);
  ads_name copy;
  ASSERT_EQ(acdbEntLast(copy), RTNORM);
  standin::UniqueResbuf again(acdbEntGetX(copy, all.get()));
  EXPECT_EQ(xdata_apps(again.get()), "PE_URL+ MYAPP++");

  const double at[3] = {0, 0, 0};
  standin::UniqueResbuf unregistered(
      acutBuildList(RTDXF0, "POINT", 10, at, -3, 1001, "NOBODY", 1000, "x", 0));
  EXPECT_EQ(acdbEntMake(unregistered.get()), RTERROR);
  ads_name last;
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  EXPECT_EQ(last[0], copy[0]) << "nothing added";
}

}  // namespace
