// The extender list: where an extender's handler runs among the built-in
// describers of its class, and what unbinding gives back.
#include "automation/extender_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "describe/scope_text.h"
#include "support/describe_fixture.h"

namespace vistamere::test {
namespace {

// A handler that leaves a mark in the body and records what it was given.
class MarkingSink : public ExtenderSink {
 public:
  explicit MarkingSink(std::string mark) : m_mark(std::move(mark)) {}
  void HandleScopeText(ScopeText& text, AcDbEntity*) override {
    seen.push_back(text.Body);
    text.EndLine(text.Body);
    text.Body += m_mark + "\n";
  }
  std::vector<std::string> seen;

 private:
  std::string m_mark;
};

class ExtenderListTest : public DescribeFixture {
 protected:
  // The body lines of the line's description after the three header lines.
  std::string LineClassLines() { return ClassLines(m_line); }

  AcDbObjectId m_line = builder().line({0, 0, 0}, {3, 4, 0});
};

TEST_F(ExtenderListTest, BindingsOfAClassRunAfterItsOwnLinesOldestFirst) {
  MarkingSink first("first"), second("second");
  ExtenderList list;
  ASSERT_TRUE(list.AddBinding(&first, u"AcDbLine"));
  ASSERT_TRUE(list.AddBinding(&second, u"AcDbLine"));
  EXPECT_EQ(LineClassLines(), "Length: 5.0000  Angle: 53\nfirst\nsecond");
  // The later one sees what the earlier one left.
  ASSERT_EQ(second.seen.size(), 1u);
  EXPECT_NE(second.seen[0].find("\nfirst"), std::string::npos);

  // Binding again, even to the same name, moves an extender to the end.
  ASSERT_TRUE(list.AddBinding(&first, u"AcDbLine"));
  EXPECT_EQ(LineClassLines(), "Length: 5.0000  Angle: 53\nsecond\nfirst");
}

TEST_F(ExtenderListTest, ABaseClassBindingRunsBetweenTheHeaderAndTheDerivedLines) {
  MarkingSink onEntity("entity");
  ExtenderList list;
  ASSERT_TRUE(list.AddBinding(&onEntity, u"AcDbEntity"));
  EXPECT_EQ(LineClassLines(), "entity\nLength: 5.0000  Angle: 53");
}

TEST_F(ExtenderListTest, AClassWithoutADescriberGetsTheExtenderAlone) {
  // Multiline text has no describer of its own: it gets the header through
  // AcDbEntity until a binding on its class takes the lookup's place.
  MarkingSink onMText("mtext");
  const AcDbObjectId mtext = builder().mtext({0, 0, 0}, "Note");
  const std::string before = Describe(mtext);
  ASSERT_FALSE(before.empty());
  {
    ExtenderList list;
    ASSERT_TRUE(list.AddBinding(&onMText, u"AcDbMText"));
    EXPECT_EQ(Describe(mtext), "mtext");
    ASSERT_EQ(onMText.seen.size(), 1u);
    EXPECT_EQ(onMText.seen[0], "");
    // Other classes are not affected.
    EXPECT_EQ(LineClassLines(), "Length: 5.0000  Angle: 53");
  }
  // The list's end gives the class its lookup back.
  EXPECT_EQ(Describe(mtext), before);
}

TEST_F(ExtenderListTest, RemovingABindingRestoresTheOthersAndTheBuiltInLines) {
  MarkingSink first("first"), second("second");
  const std::string before = LineClassLines();
  ExtenderList list;
  ASSERT_TRUE(list.AddBinding(&first, u"AcDbLine"));
  ASSERT_TRUE(list.AddBinding(&second, u"AcDbLine"));
  EXPECT_TRUE(list.IsBound(&first));

  EXPECT_TRUE(list.RemoveBinding(&first));
  EXPECT_FALSE(list.IsBound(&first));
  EXPECT_EQ(LineClassLines(), before + "\nsecond");
  EXPECT_TRUE(list.RemoveBinding(&second));
  EXPECT_EQ(LineClassLines(), before);
  // Removing what is not bound is harmless.
  EXPECT_TRUE(list.RemoveBinding(&second));
}

TEST_F(ExtenderListTest, AnUnknownClassNameBindsNothingAndDescribesAsBefore) {
  MarkingSink sink("never");
  const std::string before = Describe(m_line);
  ExtenderList list;
  ASSERT_TRUE(list.AddBinding(&sink, u"AcDbNoSuchClass"));
  EXPECT_TRUE(list.IsBound(&sink));
  EXPECT_EQ(Describe(m_line), before);
  EXPECT_TRUE(sink.seen.empty());
}

}  // namespace
}  // namespace vistamere::test
