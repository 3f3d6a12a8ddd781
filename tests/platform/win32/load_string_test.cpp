// LoadStringA and LoadStringW on the test program's own string tables:
// buffers, truncation, the size-query form, language fallback and the
// conversion to the ANSI code page.
#include "platform/win32/test_support.h"
#include "win32/last_error.h"
#include "win32/module.h"
#include "win32/resource.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using win32_test::kUntouchedError;
using win32_test::UiLanguageScope;

// Fills buffers before a call, so a byte still holding it was not written.
constexpr char kCanary = '\xCC';

// One call of LoadStringA: size is passed as the buffer size and counts the terminator. The
// expected return value is the strlen of text, so text cannot hold an embedded null. An error of
// kUntouchedError means the call must leave the last error alone.
struct AnsiCase {
  const char* name;
  LANGID language;
  UINT id;
  int size;
  const char* text;  // expected bytes, in the language's code page
  DWORD error;
};

// String 6 has ten characters, so size 11 holds it with its terminator and size 10 keeps nine.
// String tables are stored in blocks of 16 ids: 10 falls in the same block as 1 to 9, 17 in the
// next, and 99 in a block further on. In code page 936 a Chinese character takes two bytes: size 5
// leaves four for text, "a" and one character use three, and the fourth stays unused because it
// would hold half a character.
constexpr AnsiCase kAnsiCases[] = {
    {"fits", 1033, 1, 64, "test program", kUntouchedError},
    {"exact fit", 1033, 6, 11, "0123456789", kUntouchedError},
    {"one short truncates", 1033, 6, 10, "012345678", kUntouchedError},
    {"room for the terminator only", 1033, 6, 1, "", kUntouchedError},
    {"missing id", 1033, 99, 64, "", ERROR_RESOURCE_NAME_NOT_FOUND},
    {"missing id in an existing block", 1033, 10, 64, "", ERROR_RESOURCE_NAME_NOT_FOUND},
    {"second block", 1033, 17, 64, "Second block", kUntouchedError},
    {"escapes", 1033, 8, 64, "Tab\tQuote\"Back\\slash\nline", kUntouchedError},
    {"1252 accented", 1033, 3, 64, "Caf\xE9 cr\xE8me", kUntouchedError},
    {"1252 euro", 1033, 9, 64, "\x80 5", kUntouchedError},
    {"1252 lacks chinese", 1033, 7, 64, "Chinese: ??", kUntouchedError},
    {"936 chinese", 2052, 2, 64, "\xD1\xD5\xC9\xAB", kUntouchedError},
    {"936 accented", 2052, 3, 64, "Caf\xA8\xA6 cr\xA8\xA8me", kUntouchedError},
    {"936 euro", 2052, 9, 64, "\x80 5", kUntouchedError},
    {"936 whole string", 2052, 7, 64,
     "a\xD6\xD0\xCE\xC4"
     "b",
     kUntouchedError},
    // Two bytes of room after "a" would split the next character: it is left out.
    {"936 no split at the end", 2052, 7, 3, "a", kUntouchedError},
    {"936 one whole character", 2052, 7, 4, "a\xD6\xD0", kUntouchedError},
    {"936 split avoided later", 2052, 7, 5, "a\xD6\xD0", kUntouchedError},
    {"missing in chinese falls back", 2052, 4, 64, "English only", kUntouchedError},
    {"empty in chinese falls back", 2052, 5, 64, "Empty in Chinese", kUntouchedError},
    {"missing in both", 2052, 99, 64, "", ERROR_RESOURCE_NAME_NOT_FOUND},
};

TEST(LoadStringA, CopiesConvertsAndTruncatesWithinTheBuffer) {
  for (const AnsiCase& row : kAnsiCases) {
    SCOPED_TRACE(row.name);
    UiLanguageScope language(row.language);
    // One element more than the call is told about; the last check reads it to catch a write past
    // the end.
    std::vector<char> buffer(static_cast<std::size_t>(row.size) + 1, kCanary);
    SetLastError(kUntouchedError);
    const int copied = LoadStringA(nullptr, row.id, buffer.data(), row.size);
    // The return value counts the bytes copied without the terminator, also after truncation: 9
    // for string 6 with size 10, not 10.
    EXPECT_EQ(copied, static_cast<int>(std::strlen(row.text)));
    EXPECT_EQ(GetLastError(), row.error);
    // Building the string stops at the first null, so this also needs the terminator in place,
    // even for a missing id, where the first byte must be null.
    EXPECT_EQ(std::string(buffer.data()), row.text);
    EXPECT_EQ(buffer[static_cast<std::size_t>(row.size)], kCanary) << "wrote past the buffer";
  }
}

// A size of zero or less is an error for LoadStringA, and not even a terminator may be written.
// LoadStringW gives size 0 a meaning of its own, tested below.
TEST(LoadStringA, WithoutRoomWritesNothing) {
  struct Case {
    const char* name;
    int size;
  };
  constexpr Case kCases[] = {{"size 0", 0}, {"negative size", -1}};
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    char buffer = kCanary;
    SetLastError(kUntouchedError);
    EXPECT_EQ(LoadStringA(nullptr, 1, &buffer, row.size), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(buffer, kCanary);
  }
}

// A module with no strings reports a different error from a missing id in a module that has them.
// The buffer starts with text so that the empty result proves a terminator was written.
TEST(LoadStringA, ModuleWithoutStringsGivesAnEmptyText) {
  char buffer[8] = "canary";
  SetLastError(kUntouchedError);
  EXPECT_EQ(LoadStringA(GetModuleHandleA("libplatform_win32.so"), 1, buffer, sizeof buffer), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
  EXPECT_STREQ(buffer, "");
}

TEST(LoadStringW, CopiesAndTruncatesInUtf16) {
  struct Case {
    const char* name;
    LANGID language;
    UINT id;
    // Counted in WCHARs, not bytes.
    int size;
    std::u16string_view text;
  };
  constexpr Case kCases[] = {
      {"fits", 1033, 1, 32, u"test program"}, {"one short truncates", 1033, 6, 10, u"012345678"},
      {"chinese", 2052, 2, 32, u"颜色"},      {"falls back to english", 2052, 4, 32, u"English only"},
      {"missing", 1033, 99, 32, u""},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    UiLanguageScope language(row.language);
    std::vector<WCHAR> buffer(static_cast<std::size_t>(row.size) + 1, u'\xCCCC');
    EXPECT_EQ(LoadStringW(nullptr, row.id, buffer.data(), row.size), static_cast<int>(row.text.size()));
    EXPECT_EQ(std::u16string_view(buffer.data()), row.text);
    EXPECT_EQ(buffer[static_cast<std::size_t>(row.size)], u'\xCCCC') << "wrote past the buffer";
  }
}

TEST(LoadStringW, SizeZeroHandsOutAPointerToTheResourceText) {
  struct Case {
    const char* name;
    LANGID language;
    UINT id;
    std::u16string_view text;  // empty: missing, the pointer is null
  };
  constexpr Case kCases[] = {
      {"english", 1033, 1, u"test program"},
      {"falls back", 2052, 5, u"Empty in Chinese"},
      {"missing", 1033, 99, u""},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    UiLanguageScope language(row.language);
    // Starts as a non-null value, so the null expected for a missing string must have been stored
    // by the call.
    const WCHAR* text = reinterpret_cast<const WCHAR*>(0xdeadbeef);
    // With size 0 the buffer argument is taken as the address of a pointer to fill in, hence the
    // cast of &text.
    const int length = LoadStringW(nullptr, row.id, reinterpret_cast<LPWSTR>(&text), 0);
    EXPECT_EQ(length, static_cast<int>(row.text.size()));
    if (row.text.empty()) {
      EXPECT_EQ(text, nullptr);
    } else {
      ASSERT_NE(text, nullptr);
      // The view is built from the returned length because strings in a resource are stored with a
      // count and need not end in a null.
      EXPECT_EQ(std::u16string_view(text, static_cast<std::size_t>(length)), row.text);
    }
  }
}

}  // namespace
