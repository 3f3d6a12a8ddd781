// BSTR: the length-prefixed layout, embedded zeros, odd byte lengths and
// reallocation from the string's own characters.
#include "com/bstr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

DWORD prefix_of(BSTR bstr) {
  DWORD length = 0;
  std::memcpy(&length, reinterpret_cast<const char*>(bstr) - sizeof length, sizeof length);
  return length;
}

TEST(Bstr, LengthLiesBeforeTheCharactersAndATerminatorAfterThem) {
  struct Case {
    const char* name;
    std::u16string_view text;
  };
  const Case kCases[] = {
      {"empty", std::u16string_view(u"", 0)},
      {"plain", u"Layer 0"},
      {"embedded zero", std::u16string_view(u"a\0b", 3)},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    standin::UniqueBstr bstr(SysAllocStringLen(row.text.data(), static_cast<UINT>(row.text.size())));
    ASSERT_NE(bstr.get(), nullptr);
    EXPECT_EQ(prefix_of(bstr.get()), row.text.size() * 2);
    EXPECT_EQ(SysStringLen(bstr.get()), row.text.size());
    EXPECT_EQ(SysStringByteLen(bstr.get()), row.text.size() * 2);
    EXPECT_EQ(bstr.get()[row.text.size()], u'\0');
    EXPECT_EQ(bstr.view(), row.text);
  }
}

TEST(Bstr, ByteLengthStringsKeepAnOddLength) {
  standin::UniqueBstr bstr(SysAllocStringByteLen("abc", 3));
  ASSERT_NE(bstr.get(), nullptr);
  EXPECT_EQ(SysStringByteLen(bstr.get()), 3u);
  EXPECT_EQ(SysStringLen(bstr.get()), 1u);
  const auto* bytes = reinterpret_cast<const char*>(bstr.get());
  EXPECT_EQ(std::string(bytes, 3), "abc");
  EXPECT_EQ(bytes[3], '\0');
  EXPECT_EQ(bytes[4], '\0');
}

TEST(Bstr, NullIsAnEmptyStringEverywhere) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  SysFreeString(nullptr);
  standin::UniqueBstr uninitialised(SysAllocStringLen(nullptr, 4));
  ASSERT_NE(uninitialised.get(), nullptr);
  EXPECT_EQ(SysStringLen(uninitialised.get()), 4u);
  EXPECT_EQ(uninitialised.get()[4], u'\0');
}

TEST(Bstr, ReallocationMayCopyFromTheStringItself) {
  BSTR bstr = SysAllocString(u"hello world");
  ASSERT_EQ(SysReAllocString(&bstr, bstr + 6), TRUE);
  EXPECT_EQ(std::u16string(bstr, SysStringLen(bstr)), u"world");
  ASSERT_EQ(SysReAllocStringLen(&bstr, bstr, 3), TRUE);
  EXPECT_EQ(std::u16string(bstr, SysStringLen(bstr)), u"wor");
  // Without text the old characters stay as far as they reach.
  ASSERT_EQ(SysReAllocStringLen(&bstr, nullptr, 5), TRUE);
  EXPECT_EQ(std::u16string(bstr, SysStringLen(bstr)), std::u16string(u"wor\0\0", 5));
  SysFreeString(bstr);
  EXPECT_EQ(SysReAllocString(nullptr, u"x"), FALSE);
}

TEST(Bstr, Utf8ConversionsKeepCharactersOutsideTheBasicPlane) {
  const std::string text = "Stra\xc3\x9f" "e \xe4\xb8\xad \xf0\x9f\x98\x80";
  standin::UniqueBstr bstr(standin::AllocBstrFromUtf8(text));
  ASSERT_NE(bstr.get(), nullptr);
  EXPECT_EQ(bstr.view(), u"Stra\u00dfe \u4e2d \U0001F600");
  EXPECT_EQ(standin::BstrToUtf8(bstr.get()), text);
  EXPECT_EQ(standin::BstrToUtf8(nullptr), "");
}

}  // namespace
