// GUIDs in braced string form: formatting into a caller's buffer, strict
// parsing, and the task-allocated forms.
#include "com/guid.h"

#include <gtest/gtest.h>

#include <string>

#include "com/activation.h"
#include "com/dispatch.h"

namespace {

constexpr GUID kSample = {0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

std::u16string text_of(const OLECHAR* text) { return text != nullptr ? std::u16string(text) : u"(null)"; }

TEST(Guid, StringFromGuid2WritesTheBracedFormOnlyWhenItFits) {
  struct Case {
    const char* name;
    int size;
    int expected;
  };
  constexpr Case kCases[] = {
      {"exact fit", 39, 39},
      {"larger buffer", 64, 39},
      {"one short: nothing written", 38, 0},
      {"empty buffer", 0, 0},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    OLECHAR buffer[65];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(StringFromGUID2(kSample, buffer, row.size), row.expected);
    if (row.expected != 0) {
      EXPECT_EQ(text_of(buffer), u"{12345678-9ABC-DEF0-0123-456789ABCDEF}");
      EXPECT_EQ(buffer[39], u'#');
    } else {
      EXPECT_EQ(buffer[0], u'#');
    }
  }
  EXPECT_EQ(StringFromGUID2(kSample, nullptr, 39), 0);

  OLECHAR dispatch[CHARS_IN_GUID];
  ASSERT_EQ(StringFromGUID2(IID_IDispatch, dispatch, CHARS_IN_GUID), CHARS_IN_GUID);
  EXPECT_EQ(text_of(dispatch), u"{00020400-0000-0000-C000-000000000046}");
}

TEST(Guid, ParsingAcceptsOnlyTheExactBracedForm) {
  struct Case {
    const char* name;
    const char16_t* text;
    bool valid;
  };
  constexpr Case kCases[] = {
      {"upper case", u"{12345678-9ABC-DEF0-0123-456789ABCDEF}", true},
      {"lower case", u"{12345678-9abc-def0-0123-456789abcdef}", true},
      {"no braces", u"12345678-9ABC-DEF0-0123-456789ABCDEF", false},
      {"no closing brace", u"{12345678-9ABC-DEF0-0123-456789ABCDEF", false},
      {"one digit short", u"{12345678-9ABC-DEF0-0123-456789ABCDE}", false},
      {"text after it", u"{12345678-9ABC-DEF0-0123-456789ABCDEF}x", false},
      {"dash misplaced", u"{12345678-9ABC-DEF00-123-456789ABCDEF}", false},
      {"not hex", u"{12345678-9ABC-DEF0-0123-456789ABCDEG}", false},
      {"spaces inside", u"{ 2345678-9ABC-DEF0-0123-456789ABCDEF}", false},
      {"a ProgID", u"Vendor.Object", false},
      {"empty", u"", false},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    CLSID clsid = kSample;
    clsid.Data1 = 0xdeadbeef;
    const HRESULT hr = CLSIDFromString(row.text, &clsid);
    IID iid = IID_IDispatch;
    const HRESULT iidHr = IIDFromString(row.text, &iid);
    if (row.valid) {
      EXPECT_EQ(hr, S_OK);
      EXPECT_TRUE(clsid == kSample);
      EXPECT_EQ(iidHr, S_OK);
      EXPECT_TRUE(iid == kSample);
    } else {
      EXPECT_EQ(hr, CO_E_CLASSSTRING);
      EXPECT_TRUE(clsid == CLSID_NULL);
      EXPECT_EQ(iidHr, CO_E_IIDSTRING);
      EXPECT_TRUE(iid == IID_NULL);
    }
  }
  EXPECT_EQ(CLSIDFromString(u"{12345678-9ABC-DEF0-0123-456789ABCDEF}", nullptr), E_INVALIDARG);
}

TEST(Guid, StringFromClsidRoundTripsThroughTheTaskAllocator) {
  LPOLESTR text = nullptr;
  ASSERT_EQ(StringFromCLSID(kSample, &text), S_OK);
  ASSERT_NE(text, nullptr);
  CLSID back{};
  EXPECT_EQ(CLSIDFromString(text, &back), S_OK);
  EXPECT_TRUE(back == kSample);
  CoTaskMemFree(text);
  EXPECT_EQ(StringFromCLSID(kSample, nullptr), E_INVALIDARG);
}

TEST(Guid, ComparisonLooksAtEveryByte) {
  GUID other = kSample;
  EXPECT_TRUE(IsEqualGUID(other, kSample));
  other.Data4[7] ^= 1;
  EXPECT_FALSE(IsEqualGUID(other, kSample));
  EXPECT_FALSE(other == kSample);
  EXPECT_TRUE(other != kSample);
}

}  // namespace
