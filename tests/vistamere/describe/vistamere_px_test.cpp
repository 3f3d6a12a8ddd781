// The description protocol: binding, chains, late classes and destruction.
#include "describe/vistamere_px.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "describe/describe_object.h"
#include "describe/describer_table.h"
#include "describe/scope_text.h"
#include "host/host.h"
#include "host/host_release.h"

namespace vistamere {
namespace {

// An entity whose run-time class the test chooses.
class ClassedEntity : public AcDbEntity {
 public:
  explicit ClassedEntity(AcRxClass* cls) : m_class(cls) {}
  AcRxClass* isA() const override { return m_class; }

 private:
  AcRxClass* m_class;
};

AcRxClass* g_leafClass = nullptr;

void DescribeBase(ScopeText& text, AcDbEntity*) { text.Body += "base;"; }
void DescribeLeaf(ScopeText& text, AcDbEntity* object) {
  DescribeParent(text, object, g_leafClass);
  text.Body += "leaf;";
}

class RecordingSink : public ExtenderSink {
 public:
  void HandleScopeText(ScopeText& text, AcDbEntity*) override { text.Body += "extender;"; }
};

class Protocol : public ::testing::Test {
 protected:
  void SetUp() override { VistamerePX::rxInit(); }
  void TearDown() override {
    for (AcRxClass* c : m_classes) deleteAcRxClass(c);
  }
  AcRxClass* AddClass(const char* name, const char* parent) {
    AcRxClass* c = newAcRxClass(name, parent);
    m_classes.insert(m_classes.begin(), c);
    return c;
  }
  std::string Describe(AcRxClass* cls) {
    ClassedEntity entity(cls);
    ScopeText text;
    DescribeObject(text, entity.isA(), &entity);
    return text.Body;
  }
  static VistamerePX* Registered(AcRxClass* cls) {
    return VistamerePX::cast(cls->getX(VistamerePX::desc()));
  }

  std::vector<AcRxClass*> m_classes;
};

TEST_F(Protocol, ClassIsRegisteredUnderTheDynamicLinkerReactor) {
  AcRxClass* cls = VistamerePX::desc();
  ASSERT_NE(cls, nullptr);
  EXPECT_STREQ(cls->name(), "VistamerePX");
  EXPECT_STREQ(cls->myParent()->name(), "AcRxDLinkerReactor");
  VistamerePX::rxInit();  // a second call keeps the class
  EXPECT_EQ(VistamerePX::desc(), cls);
}

TEST_F(Protocol, ParentFirstThroughTheNearestDescribedAncestor) {
  AcRxClass* base = AddClass("TestPxBase", "AcDbEntity");
  AcRxClass* middle = AddClass("TestPxMiddle", "TestPxBase");
  g_leafClass = AddClass("TestPxLeaf", "TestPxMiddle");
  VistamerePX onBase("TestPxBase", &DescribeBase);
  VistamerePX onLeaf("TestPxLeaf", &DescribeLeaf);
  EXPECT_EQ(onBase.boundClass(), base);
  EXPECT_EQ(Describe(g_leafClass), "base;leaf;");
  EXPECT_EQ(Describe(middle), "base;");  // no describer of its own
  EXPECT_EQ(Describe(AcDbEntity::desc()), "");
}

TEST_F(Protocol, AnObjectOfAnotherClassIsNotDescribed) {
  AcRxClass* base = AddClass("TestPxOther", "AcDbEntity");
  VistamerePX onBase("TestPxOther", &DescribeBase);
  ClassedEntity entity(AcDbEntity::desc());
  ScopeText text;
  DescribeObject(text, base, &entity);
  EXPECT_EQ(text.Body, "");
}

TEST_F(Protocol, TwoObjectsOnOneClassInBothDestructionOrders) {
  AcRxClass* cls = AddClass("TestPxChain", "AcDbEntity");
  RecordingSink sink;
  {
    auto builtIn = std::make_unique<VistamerePX>("TestPxChain", &DescribeBase);
    auto extender = std::make_unique<VistamerePX>("TestPxChain", &sink);
    EXPECT_EQ(Registered(cls), extender.get());
    EXPECT_EQ(extender->older(), builtIn.get());
    EXPECT_EQ(builtIn->newer(), extender.get());
    EXPECT_EQ(Describe(cls), "base;extender;");
    extender.reset();  // the built-in one is registered again
    EXPECT_EQ(Registered(cls), builtIn.get());
    EXPECT_EQ(builtIn->newer(), nullptr);
    EXPECT_EQ(Describe(cls), "base;");
  }
  EXPECT_EQ(Registered(cls), nullptr);
  {
    auto builtIn = std::make_unique<VistamerePX>("TestPxChain", &DescribeBase);
    auto extender = std::make_unique<VistamerePX>("TestPxChain", &sink);
    builtIn.reset();  // spliced out of the chain
    EXPECT_EQ(Registered(cls), extender.get());
    EXPECT_EQ(extender->older(), nullptr);
    EXPECT_EQ(Describe(cls), "extender;");
  }
  EXPECT_EQ(Registered(cls), nullptr);
}

TEST_F(Protocol, AMiddleObjectOfThreeIsSplicedOut) {
  AcRxClass* cls = AddClass("TestPxThree", "AcDbEntity");
  RecordingSink sink;
  VistamerePX oldest("TestPxThree", &DescribeBase);
  auto middle = std::make_unique<VistamerePX>("TestPxThree", &sink);
  VistamerePX newest("TestPxThree", &sink);
  EXPECT_EQ(Describe(cls), "base;extender;extender;");
  middle.reset();
  EXPECT_EQ(newest.older(), &oldest);
  EXPECT_EQ(oldest.newer(), &newest);
  EXPECT_EQ(Describe(cls), "base;extender;");
}

TEST_F(Protocol, AClassRegisteredLaterIsBoundAsItIsRegistered) {
  VistamerePX late("TestPxLate", &DescribeBase);
  EXPECT_EQ(late.boundClass(), nullptr);
  AcRxClass* cls = AddClass("TestPxLate", "AcDbEntity");
  EXPECT_EQ(late.boundClass(), cls);
  EXPECT_EQ(Registered(cls), &late);
  EXPECT_EQ(Describe(cls), "base;");
  // A module load after it changes nothing.
  ASSERT_TRUE(acrxLoadModule(LINKER_MODULE_PATH, false));
  EXPECT_EQ(late.boundClass(), cls);
  EXPECT_EQ(Registered(cls), &late);
  EXPECT_TRUE(acrxUnloadModule(LINKER_MODULE_PATH));
}

TEST_F(Protocol, AClassThatGoesIsLetGoAndBoundAgainWhenItReturns) {
  AcRxClass* base = AddClass("TestPxReturnBase", "AcDbEntity");
  AcRxClass* first = newAcRxClass("TestPxReturning", "TestPxReturnBase");
  VistamerePX older("TestPxReturning", &DescribeBase);
  g_leafClass = nullptr;
  VistamerePX newer("TestPxReturning", &DescribeLeaf);
  ASSERT_EQ(Registered(first), &newer);
  deleteAcRxClass(first);
  EXPECT_EQ(older.boundClass(), nullptr);
  EXPECT_EQ(newer.boundClass(), nullptr);
  EXPECT_EQ(base->getX(VistamerePX::desc()), nullptr);
  AcRxClass* again = AddClass("TestPxReturning", "TestPxReturnBase");
  g_leafClass = again;
  EXPECT_EQ(older.boundClass(), again);
  EXPECT_EQ(newer.boundClass(), again);
  // Both in the chain again, oldest first.
  EXPECT_EQ(Describe(again), "base;leaf;");
}

TEST_F(Protocol, ASecondClassOfALiveNameIsRefused) {
  AcRxClass* first = AddClass("TestPxTwice", "AcDbEntity");
  VistamerePX px("TestPxTwice", &DescribeBase);
  EXPECT_EQ(newAcRxClass("TestPxTwice", "AcDbEntity"), nullptr);
  EXPECT_EQ(acrxClassDictionary->at("TestPxTwice"), first);
  EXPECT_EQ(px.boundClass(), first);
}

TEST_F(Protocol, DestructionAfterTheClassIsGoneDoesNotTouchIt) {
  AcRxClass* gone = newAcRxClass("TestPxGone", "AcDbEntity");
  auto px = std::make_unique<VistamerePX>("TestPxGone", &DescribeBase);
  ASSERT_EQ(px->boundClass(), gone);
  deleteAcRxClass(gone);
  // A new class of the same name, with a protocol object of its own, is
  // not the class the old object was bound to.
  AcRxClass* again = AddClass("TestPxGone", "AcDbEntity");
  VistamerePX fresh("TestPxGone", &DescribeBase);
  px.reset();
  EXPECT_EQ(Registered(again), &fresh);
}

TEST_F(Protocol, ADifferentClassUnderTheNameStopsTheHost) {
  if constexpr (kHostRelease >= 16) {
    // A second registration under the name is refused, so the other class
    // is put under it directly.
    EXPECT_DEATH(
        {
          acrxClassDictionary->atPut("VistamerePX", newAcRxClass("VistamerePXOther", "AcRxDLinkerReactor"));
          VistamerePX::rxInit();
        },
        "Class mismatch");
  } else {
    // Release 15 keeps the class it has without looking.
    AcRxClass* kept = VistamerePX::desc();
    AcRxClass* other = newAcRxClass("VistamerePXOther", "AcRxDLinkerReactor");
    acrxClassDictionary->atPut("VistamerePX", other);
    VistamerePX::rxInit();
    EXPECT_EQ(VistamerePX::desc(), kept);
    acrxClassDictionary->atPut("VistamerePX", kept);
    deleteAcRxClass(other);
  }
}

TEST_F(Protocol, DescriberTableAttachesToItsClassesInTableOrder) {
  const char* const kClassNames[DescriberTable::kSize] = {
      "AcDbEntity", "AcDbCurve", "AcDbPoint", "AcDbLine", "AcDbCircle", "AcDbArc",
      "AcDbPolyline", "AcDb2dPolyline", "AecDbEntity", "AecDbWall", "AecDbRoof", "AecDbStair",
      "AecDbRailing", "AecDbOpeningBase", "AecDbOpenFiller", "AecDbDoor", "AecDbWindow",
      "AeccDbPoint", "AcDb3dSolid", "AcDbRegion", "AcDbHatch", "AcDbBlockReference",
      "AcDbRasterImage", "AcDbText", "AcDbAttributeDefinition", "AcDbAttribute", "AcDbViewport",
      "AcDbDimension", "AcDbTable"};
  DescriberTable table;
  ASSERT_TRUE(table.Create());
  for (std::size_t i = 0; i < DescriberTable::kSize; ++i) {
    SCOPED_TRACE(kClassNames[i]);
    ASSERT_NE(table.At(i), nullptr);
    EXPECT_EQ(table.At(i)->className(), kClassNames[i]);
    AcRxClass* cls = ClassNamed(kClassNames[i]);
    if (cls != nullptr) {
      EXPECT_EQ(Registered(cls), table.At(i));
    } else {
      EXPECT_EQ(table.At(i)->boundClass(), nullptr);
    }
  }
  // Classes without a describer of their own reach their nearest ancestor's.
  EXPECT_EQ(Registered(ClassNamed("AcDbSpline")), table.At(1));
  EXPECT_EQ(Registered(ClassNamed("AcDbMText")), table.At(0));
  table.Destroy();
  for (const char* name : kClassNames) {
    if (AcRxClass* cls = ClassNamed(name)) {
      EXPECT_EQ(Registered(cls), nullptr) << name;
    }
  }
}

}  // namespace
}  // namespace vistamere
