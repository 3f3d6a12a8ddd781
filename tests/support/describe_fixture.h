// Test support for the describers: the protocol class and the table of
// built-in describers, a current drawing with fixed units and a builder
// for it, and the composed description of an entity.
//
//   TEST_F(DescribeFixture, ...) {
//     AcDbObjectId id = builder().line({0, 0, 0}, {3, 4, 0});
//     EXPECT_EQ(ClassLines(id), "Length: 5.0000  Angle: 53");
//   }
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cad/support/drawing_builder.h"
#include "cad/rx/host_profile.h"
#include "describe/describe_object.h"
#include "describe/describer_table.h"
#include "describe/scope_text.h"
#include "describe/vistamere_px.h"
#include "host/host.h"
#include "host/host_release.h"
#include "support/current_drawing.h"

namespace vistamere::test {

class DescribeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host this build of the module is for.
    m_savedProfile = standin::hostProfile();
    standin::HostProfile profile = m_savedProfile;
    profile.version = kHostRelease >= 16 ? standin::HostVersion::k2006 : standin::HostVersion::k2002;
    standin::setHostProfile(profile);
    VistamerePX::rxInit();
    ASSERT_TRUE(m_describers.Create());
    ASSERT_TRUE(m_drawing.SetInt("LUNITS", 2));
    ASSERT_TRUE(m_drawing.SetInt("LUPREC", 4));
    ASSERT_TRUE(m_drawing.SetInt("AUNITS", 0));
    ASSERT_TRUE(m_drawing.SetInt("AUPREC", 0));
    ASSERT_TRUE(m_drawing.SetInt("DIMZIN", 0));
    ASSERT_TRUE(m_drawing.SetReal("ANGBASE", 0.0));
  }
  void TearDown() override {
    m_describers.Destroy();
    standin::setHostProfile(m_savedProfile);
  }

  CurrentDrawing& drawing() { return m_drawing; }
  standin::DrawingBuilder& builder() { return m_builder; }

  // The composed description of the entity, as the hover engine makes it
  // (without the nested-pick star).
  std::string Describe(AcDbObjectId id) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) {
      ADD_FAILURE() << "the entity cannot be opened";
      return {};
    }
    ScopeText text;
    DescribeObject(text, entity->isA(), entity);
    entity->close();
    return text.Compose();
  }

  // The description without its three header lines (class; layer,
  // linetype and colour; lineweight and plot style).
  std::string ClassLines(AcDbObjectId id) {
    std::string text = Describe(id);
    std::size_t pos = 0;
    for (int line = 0; line < 3; ++line) {
      pos = text.find('\n', pos);
      if (pos == std::string::npos) return {};
      ++pos;
    }
    return text.substr(pos);
  }

  // Changes an entity (or any object) open for write.
  template <class T>
  void Modify(AcDbObjectId id, const std::function<void(T&)>& change) {
    T* object = nullptr;
    ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForWrite), Acad::eOk);
    change(*object);
    object->close();
  }

 private:
  standin::HostProfile m_savedProfile;
  CurrentDrawing m_drawing;
  standin::DrawingBuilder m_builder{m_drawing.db()};
  DescriberTable m_describers;
};

}  // namespace vistamere::test
