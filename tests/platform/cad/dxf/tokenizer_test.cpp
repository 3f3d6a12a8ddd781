// The tokenizer over untrusted bytes: line ends, blanks, line numbers and
// the malformed code lines it refuses.
#include "cad/dxf/internal/tokenizer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace standin::internal {
namespace {

struct Token {
  int code;
  std::string value;
  std::uint32_t line;
  bool operator==(const Token&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Token& t) {
  return os << "{" << t.code << ", \"" << t.value << "\", line " << t.line << "}";
}

// Every group of `bytes`; stops at the first failure, which `failure` gets.
std::vector<Token> tokens_of(std::string_view bytes, DxfFailure* failure = nullptr) {
  DxfTokenizer tokenizer(bytes);
  std::vector<Token> out;
  for (;;) {
    DxfGroup group;
    DxfStatus status = tokenizer.next(group);
    if (!status.isOk()) {
      if (failure != nullptr) *failure = status.failureInfo();
      return out;
    }
    if (group.code == kDxfEndOfInput) return out;
    out.push_back({group.code, std::string(group.value), group.line});
  }
}

struct WellFormedCase {
  const char* name;
  std::string_view bytes;
  std::vector<Token> expected;
};

TEST(DxfTokenizer, ReadsGroupsWithTheirLines) {
  const WellFormedCase cases[] = {
      {"lf", "0\nSECTION\n2\nHEADER\n", {{0, "SECTION", 1}, {2, "HEADER", 3}}},
      {"crlf", "  0\r\nLINE\r\n 10\r\n1.5\r\n", {{0, "LINE", 1}, {10, "1.5", 3}}},
      // Files converted twice end lines in CR CR LF.
      {"cr cr lf", "0\r\r\nEOF\r\r\n", {{0, "EOF", 1}}},
      {"blanks around the code", " \t 8 \t\r\nWALLS\n", {{8, "WALLS", 1}}},
      {"negative code", "-3\n\n1001\nAPP\n", {{-3, "", 1}, {1001, "APP", 3}}},
      // A text may end in blanks (a single space hides a dimension's text).
      {"value keeps its blanks", "1\n \n1\nA  \n", {{1, " ", 1}, {1, "A  ", 3}}},
      {"last value without a line end", "0\nEOF", {{0, "EOF", 1}}},
      {"empty value", "1\n\n0\nEOF\n", {{1, "", 1}, {0, "EOF", 3}}},
      {"nine digits", "999999999\nx\n", {{999999999, "x", 1}}},
      {"no bytes", "", {}},
  };
  for (const WellFormedCase& row : cases) {
    SCOPED_TRACE(row.name);
    DxfFailure failure;
    EXPECT_EQ(tokens_of(row.bytes, &failure), row.expected);
    EXPECT_TRUE(failure.expected.empty()) << failure.expected;
  }
}

struct MalformedCase {
  const char* name;
  std::string_view bytes;
  std::size_t groupsBefore;
  std::uint32_t line;
  const char* expected;
  const char* found;
};

TEST(DxfTokenizer, RefusesMalformedCodeLinesWithLineAndValue) {
  const MalformedCase cases[] = {
      {"text as code", "0\nSECTION\nabc\nx\n", 1, 3, "a group code (an integer)", "\"abc\""},
      {"empty code line", "\n0\n", 0, 1, "a group code (an integer)", "\"\""},
      {"ten digits", "1234567890\nx\n", 0, 1, "a group code (an integer)", "\"1234567890\""},
      {"real as code", "1.5\nx\n", 0, 1, "a group code (an integer)", "\"1.5\""},
      {"minus alone", "-\nx\n", 0, 1, "a group code (an integer)", "\"-\""},
      {"code and garbage", "10 x\n1\n", 0, 1, "a group code (an integer)", "\"10 x\""},
      {"control bytes are escaped", "\x01\xff\n1\n", 0, 1, "a group code (an integer)", "\"\\x01\\xFF\""},
      {"truncated after a code", "0\nLINE\n10\n", 1, 3, "the value of group 10", "the end of the file"},
      {"truncated code without line end", "0\nLINE\n10", 1, 3, "the value of group 10",
       "the end of the file"},
  };
  for (const MalformedCase& row : cases) {
    SCOPED_TRACE(row.name);
    DxfFailure failure;
    EXPECT_EQ(tokens_of(row.bytes, &failure).size(), row.groupsBefore);
    EXPECT_EQ(failure.line, row.line);
    EXPECT_EQ(failure.expected, row.expected);
    EXPECT_EQ(failure.found, row.found);
  }
}

TEST(DxfTokenizer, StaysAtTheEndAndAtAFailure) {
  DxfTokenizer tokenizer("0\nEOF\n");
  DxfGroup group;
  ASSERT_TRUE(tokenizer.next(group).isOk());
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(tokenizer.next(group).isOk());
    EXPECT_EQ(group.code, kDxfEndOfInput);
  }
  DxfTokenizer broken("x\n1\n");
  for (int i = 0; i < 2; ++i) {
    DxfStatus status = broken.next(group);
    ASSERT_FALSE(status.isOk());
    EXPECT_EQ(status.failureInfo().line, 1u);
  }
}

// Line ends are found a block at a time: groups of every length, across
// block boundaries and up to the last byte, must come out whole.
TEST(DxfTokenizer, LongInputsAcrossBlocks) {
  std::string bytes;
  std::vector<Token> expected;
  std::uint32_t line = 1;
  const char* codeForms[] = {"%d", "%3d", "  %d  ", "\t%d"};
  for (int i = 0; i < 600; ++i) {
    const int code = (i * 37) % 1072 - (i % 11 == 0 ? 5 : 0);
    char codeLine[32];
    std::snprintf(codeLine, sizeof codeLine, codeForms[i % 4], code);
    const std::string value(static_cast<std::size_t>((i * 13) % 150), static_cast<char>('a' + i % 26));
    const char* end = i % 3 == 0 ? "\r\n" : "\n";
    bytes += codeLine;
    bytes += end;
    bytes += value;
    bytes += end;
    expected.push_back({code, value, line});
    line += 2;
  }
  EXPECT_EQ(tokens_of(bytes), expected);
  // tryNext gives up only where next must decide: here, nowhere.
  {
    DxfTokenizer tokenizer(bytes);
    DxfGroup group;
    std::size_t quick = 0;
    while (tokenizer.tryNext(group)) ++quick;
    EXPECT_EQ(quick, expected.size());
  }
  // The same without the last line end, and cut after the last code line.
  bytes.pop_back();
  if (bytes.back() == '\r') bytes.pop_back();
  EXPECT_EQ(tokens_of(bytes), expected);
  DxfFailure failure;
  const std::string cut = bytes + "\n10\n";
  EXPECT_EQ(tokens_of(cut, &failure).size(), expected.size());
  EXPECT_EQ(failure.line, line);
  EXPECT_EQ(failure.expected, "the value of group 10");
}

TEST(DxfTokenizer, ValuesAreViewsIntoTheBytes) {
  const std::string bytes = "1\nhello\n";
  DxfTokenizer tokenizer(bytes);
  DxfGroup group;
  ASSERT_TRUE(tokenizer.next(group).isOk());
  EXPECT_EQ(group.value.data(), bytes.data() + 2);
}

// Code lines of every form, read by the word-at-a-time path where they
// are common and by the careful one otherwise, against a plain reading of
// the rule: blanks, an optional minus, 1 to 9 digits, blanks (CR too).
std::optional<int> code_by_the_rule(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const bool negative = i < text.size() && text[i] == '-';
  i += negative;
  const std::size_t digits = i;
  long value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') value = value * 10 + (text[i++] - '0');
  if (i == digits || i - digits > 9) return std::nullopt;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
  if (i != text.size()) return std::nullopt;
  return static_cast<int>(negative ? -value : value);
}

TEST(DxfTokenizer, CodeLinesOfEveryFormAsTheRuleReadsThem) {
  std::vector<std::string> lines = {"",        " ",        "\r",       "-",        "--1",       "+1",       "1-",
                                    "1 2",     "12a",      "a12",       "\t7",      "7\t",       "0x10",     "\x80" "1",
                                    "1\xB0",   "12345678", "123456789", "1234567890", "  \r\r",   " 1\r\r",   "\r1",
                                    "00000001", "0000000001", "   -0",   "9 ",       " 9 \r"};
  for (int code = -12; code <= 1100; ++code) {
    for (const char* format : {"%d", "%3d", "%6d", "%-4d", "%07d"}) {
      char text[32];
      std::snprintf(text, sizeof text, format, code);
      lines.push_back(text);
      lines.push_back(std::string(text) + "\r");
    }
  }
  for (const std::string& line : lines) {
    SCOPED_TRACE("[" + line + "]");
    // Enough bytes after the line for the word-at-a-time path, and none.
    for (const std::string& after : {std::string("\nvalue\n  0\nEOF\n"), std::string("\nv")}) {
      const std::string bytes = line + after;
      DxfTokenizer tokenizer(bytes);
      DxfGroup group;
      const DxfStatus status = tokenizer.next(group);
      const std::optional<int> expected = code_by_the_rule(line);
      ASSERT_EQ(status.isOk(), expected.has_value());
      if (expected) {
        EXPECT_EQ(group.code, *expected);
      }
    }
  }
}

}  // namespace
}  // namespace standin::internal
