// The resource compiler: string-table and manifest errors with their file
// and line, and compiled resources read back by the platform's reader.
#include "manifest.h"
#include "resource_set.h"
#include "string_table.h"
#include "win32/internal/resource_blob.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <span>
#include <string>

namespace {

using standin::internal::ResourceDirectory;
using standin::internal::ResourceId;

// Drives the resource compiler at three levels: ParseStringTable on plain text, CompileManifest
// with files served from memory, and the built tool run through the shell. The round-trip test
// passes compiled resources through WriteBlob to ResourceDirectory::Parse, so the writer and the
// platform's reader must agree on the format. Failures arrive in an error string, whose start
// gives the place and whose body gives the reason and the offending text. The manifest tests share
// Files() and replace its contents before they compile.
TEST(Rescomp, RejectsMalformedStringLinesWithFileLineAndText) {
  struct Case {
    const char* name;
    const char* source;
    const char* where;  // "file:line:"
    const char* text;   // the bad line as it appears in the message
  };
  constexpr Case kCases[] = {
      {"no quotes", "112 Color\n", "strings.txt:1:", "112 Color"},
      {"no id", "\"Color\"\n", "strings.txt:1:", "\"Color\""},
      {"no blank after the id", "112\"Color\"\n", "strings.txt:1:", "112\"Color\""},
      {"unterminated text", "112 \"Color\n", "strings.txt:1:", "112 \"Color"},
      {"unknown escape", "112 \"a\\qb\"\n", "strings.txt:1:", "112 \"a\\qb\""},
      {"text after the quote", "112 \"Color\" x\n", "strings.txt:1:", "112 \"Color\" x"},
      {"id above 65535", "65536 \"x\"\n", "strings.txt:1:", "65536 \"x\""},
      {"invalid utf-8", "112 \"\xC3(\"\n", "strings.txt:1:", "112 \"\xC3(\""},
      {"counted after comments and blanks", "# c\n\n113 \"ok\"\r\nbad\n", "strings.txt:4:", "bad"},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    rescomp::StringTable table;
    std::string error;
    EXPECT_FALSE(rescomp::ParseStringTable(row.source, "strings.txt", table, error));
    // rfind limited to position 0 can match only at the start, so a result of 0 means the message
    // begins with the place.
    EXPECT_EQ(error.rfind(row.where, 0), 0u) << error;
    EXPECT_NE(error.find(row.text), std::string::npos) << error;
  }
}

TEST(Rescomp, RejectsADuplicateIdNamingBothLines) {
  rescomp::StringTable table;
  std::string error;
  EXPECT_FALSE(rescomp::ParseStringTable("1 \"a\"\n2 \"b\"\n1 \"c\"\n", "strings.txt", table, error));
  EXPECT_EQ(error.rfind("strings.txt:3: duplicate id 1 (first at strings.txt:1): 1 \"c\"", 0), 0u) << error;

  // The same holds across two files of one language.
  rescomp::StringTable shared;
  ASSERT_TRUE(rescomp::ParseStringTable("7 \"x\"\n", "first.txt", shared, error)) << error;
  EXPECT_FALSE(rescomp::ParseStringTable("\n7 \"y\"\n", "second.txt", shared, error));
  EXPECT_NE(error.find("second.txt:2: duplicate id 7 (first at first.txt:1)"), std::string::npos) << error;
}

TEST(Rescomp, ReadsEscapesCommentsBlanksAndCrlf) {
  rescomp::StringTable table;
  std::string error;
  // The text opens with a UTF-8 byte order mark, which must not hide the "#" after it. Entry 12
  // has blanks before the id, a tab after it and blanks behind the closing quote.
  ASSERT_TRUE(
      rescomp::ParseStringTable("\xEF\xBB\xBF# comment\r\n\r\n  # indented comment\n"
                                "  12\t\"a\\tb\\n\\\\\\\"\"  \r\n13 \"\"\n14 \"中\"\n",
                                "strings.txt", table, error))
      << error;
  ASSERT_EQ(table.size(), 3u);
  // The four escapes become a tab, a line feed, a backslash and a quote, leaving six characters in
  // all.
  EXPECT_EQ(table.at(12).text, u"a\tb\n\\\"");
  // An empty text is still an entry and counts toward the three above.
  EXPECT_EQ(table.at(13).text, u"");
  EXPECT_EQ(table.at(14).text, u"中");
}

// Files for the manifest tests, served from memory.
std::map<std::string, std::string>& Files() {
  static std::map<std::string, std::string> s_files;
  return s_files;
}

// Has the signature CompileManifest expects of its file reader. A path that is not in Files()
// fails with a message that the "unreadable file" row later looks for.
bool ReadFromMemory(const std::string& path, std::string& contents, std::string& error) {
  const auto found = Files().find(path);
  if (found == Files().end()) {
    error = "cannot read " + path;
    return false;
  }
  contents = found->second;
  return true;
}

// Builds 60 bytes: a 14-byte file header, a 40-byte information header and 6 bytes of pixels. The
// fields after the header size are filler, as the tests compare bytes and never draw the image.
std::string TinyBmp() {
  std::string bmp = "BM";
  bmp += std::string(12, '\0');         // rest of the file header
  // The explicit length keeps the three zero bytes; without it the string would end after the
  // first byte.
  bmp += std::string("\x28\0\0\0", 4);  // information header size 40
  bmp += std::string(36, '\x01');       // rest of the information header
  bmp += "PIXELS";
  return bmp;
}

TEST(Rescomp, CompiledResourcesReadBackAsWin32Data) {
  // The keys start with "res/" because the compiler resolves names in the manifest against the
  // manifest's own folder: "en.txt" in res/app.rsrc is read as "res/en.txt". The length given for
  // lib.tlb keeps the zero byte in its middle.
  Files() = {
      {"res/en.txt", "1 \"one\"\n15 \"last of block 1\"\n16 \"first of block 2\"\n112 \"Color\"\n"},
      {"res/zh.txt", "112 \"颜色\"\n"},
      {"res/pic.bmp", TinyBmp()},
      {"res/lib.tlb", std::string("TLB\0data", 8)},
  };
  const std::string manifest =
      "# test\n"
      "STRINGTABLE 1033 en.txt\n"
      "STRINGTABLE 2052 zh.txt\n"
      "BITMAP 214 0 pic.bmp\n"
      "\"TYPELIB\" 1 0 lib.tlb\n";
  rescomp::CompiledManifest compiled;
  std::string error;
  ASSERT_TRUE(rescomp::CompileManifest(manifest, "res/app.rsrc", ReadFromMemory, compiled, error)) << error;
  // One input for each file the manifest names; the manifest itself is not among them.
  EXPECT_EQ(compiled.inputs.size(), 4u);
  std::vector<std::byte> blob;
  ASSERT_TRUE(rescomp::WriteBlob(std::move(compiled.resources), blob, error)) << error;

  ResourceDirectory directory;
  ASSERT_TRUE(ResourceDirectory::Parse(blob, directory, error)) << error;
  auto text = [&](WORD id, LANGID language) -> std::u16string {
    // Strings are stored under type 6 in blocks of 16, with block names counted from 1. Id 15 is
    // in block 15 / 16 + 1 = 1 at slot 15, id 16 opens block 2 at slot 0, and id 112 opens block
    // 8.
    const auto* block = directory.find(ResourceId{6, {}}, ResourceId{static_cast<WORD>(id / 16 + 1), {}}, language);
    if (!block) {
      // A marker of its own, since an unused slot in an existing block reads as an empty string.
      // Id 2 shares block 1 with ids 1 and 15 and gives "", while id 40 would be in block 3, which
      // was never written.
      return u"<no block>";
    }
    return std::u16string(standin::internal::string_in_block(std::span(block->data, block->size), id % 16));
  };
  struct Case {
    const char* name;
    WORD id;
    LANGID language;
    std::u16string_view text;
  };
  constexpr Case kCases[] = {
      {"first id of block 1", 1, 1033, u"one"},
      {"missing entry in a block", 2, 1033, u""},
      {"last id of block 1", 15, 1033, u"last of block 1"},
      {"first id of block 2", 16, 1033, u"first of block 2"},
      {"block 8", 112, 1033, u"Color"},
      {"chinese table", 112, 2052, u"颜色"},
      {"block absent", 40, 1033, u"<no block>"},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(text(row.id, row.language), row.text);
  }

  const auto* bitmap = directory.find(ResourceId{2, {}}, ResourceId{214, {}}, 0);
  ASSERT_NE(bitmap, nullptr);
  // A bitmap is stored without its 14-byte file header, so 46 of the 60 bytes come back.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bitmap->data), bitmap->size), TinyBmp().substr(14));
  // A quoted type in the manifest becomes a named type, with 0 in the number field.
  const auto* typelib = directory.find(ResourceId{0, "TYPELIB"}, ResourceId{1, {}}, 0);
  ASSERT_NE(typelib, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(typelib->data), typelib->size), std::string("TLB\0data", 8));
}

TEST(Rescomp, RejectsBadManifestLinesWithFileLineAndText) {
  Files() = {{"res/pic.bmp", TinyBmp()},
             {"res/text.txt", "not a bitmap at all, but long enough"},
             {"res/bad.txt", "1 \"a\"\n1 \"b\"\n"}};
  struct Case {
    const char* name;
    const char* line;
    const char* message;
  };
  constexpr Case kCases[] = {
      {"unknown kind", "CURSOR 500 1033 pic.bmp", "unknown resource kind CURSOR"},
      {"custom type unquoted", "MYTYPE 1 0 pic.bmp", "unknown resource kind MYTYPE"},
      {"missing field", "BITMAP 214 pic.bmp", "expected <kind> <name> <language> <file>"},
      {"string table with a name", "STRINGTABLE 1 1033 pic.bmp", "expected STRINGTABLE <language> <file>"},
      {"language not a number", "BITMAP 214 en pic.bmp", "bad language en"},
      {"name zero", "BITMAP 0 0 pic.bmp", "bad resource name 0"},
      {"unreadable file", "BITMAP 214 0 missing.bmp", "cannot read res/missing.bmp"},
      {"not a bitmap", "BITMAP 214 0 text.txt", "not a BMP file"},
      {"unterminated quote", "\"TYPELIB 1 0 pic.bmp", "unterminated quote"},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    const std::string manifest = std::string("# header\n\n") + row.line + "\n";
    rescomp::CompiledManifest compiled;
    std::string error;
    EXPECT_FALSE(rescomp::CompileManifest(manifest, "res/app.rsrc", ReadFromMemory, compiled, error));
    EXPECT_EQ(error.rfind("res/app.rsrc:3: ", 0), 0u) << error;
    EXPECT_NE(error.find(row.message), std::string::npos) << error;
    EXPECT_NE(error.find(row.line), std::string::npos) << error;
  }

  // An error inside a string table names that file and line.
  rescomp::CompiledManifest compiled;
  std::string error;
  EXPECT_FALSE(rescomp::CompileManifest("STRINGTABLE 1033 bad.txt\n", "res/app.rsrc", ReadFromMemory, compiled, error));
  EXPECT_EQ(error.rfind("res/bad.txt:2: duplicate id 1", 0), 0u) << error;

  // Two resources of one type, name and language.
  compiled = {};
  ASSERT_TRUE(rescomp::CompileManifest("BITMAP 214 0 pic.bmp\nBITMAP 214 0 pic.bmp\n", "res/app.rsrc", ReadFromMemory,
                                       compiled, error));
  std::vector<std::byte> blob;
  EXPECT_FALSE(rescomp::WriteBlob(std::move(compiled.resources), blob, error));
  EXPECT_NE(error.find("res/app.rsrc:2: duplicate resource 2 214 language 0 (also at res/app.rsrc:1)"),
            std::string::npos)
      << error;
}

// A module's type library and registrar scripts: keyword lines of a named
// type, the file's bytes as the resource, checked at build time.
TEST(Rescomp, TypeLibraryAndRegistrarScriptLines) {
  std::string typelib = "MSFT";
  typelib += std::string(0x54 - 4, '\x02');
  const std::string script = "HKCR\n{\n  NoRemove CLSID\n}\n";
  Files() = {{"res/lib.tlb", typelib},
             {"res/short.tlb", "MSFT"},
             {"res/app.rgs", script},
             {"res/zero.rgs", std::string("HKCR\0{}", 7)},
             {"build/made.tlb", typelib},
             {"res/pic.bmp", TinyBmp()}};
  struct Case {
    const char* name;
    const char* line;
    const char* type;
    WORD id;
    LANGID language;
    const std::string* data;  // nullptr: the line is refused
    const char* message;
  };
  const Case kCases[] = {
      {"type library, neutral", "TYPELIB 1 lib.tlb", "TYPELIB", 1, 0, &typelib, nullptr},
      {"type library with a language", "TYPELIB 2 1033 lib.tlb", "TYPELIB", 2, 1033, &typelib, nullptr},
      {"registrar script", "REGISTRY 216 app.rgs", "REGISTRY", 216, 0, &script, nullptr},
      {"found in a search folder", "TYPELIB 1 made.tlb", "TYPELIB", 1, 0, &typelib, nullptr},
      {"not a type library", "TYPELIB 1 pic.bmp", nullptr, 0, 0, nullptr, "not a type library"},
      {"type library cut short", "TYPELIB 1 short.tlb", nullptr, 0, 0, nullptr, "not a type library"},
      {"script with a zero byte", "REGISTRY 216 zero.rgs", nullptr, 0, 0, nullptr, "holds no zero byte"},
      {"no file", "REGISTRY 216", nullptr, 0, 0, nullptr, "expected REGISTRY <name> [<language>] <file>"},
      {"too many fields", "TYPELIB 1 0 0 lib.tlb", nullptr, 0, 0, nullptr, "expected TYPELIB"},
      {"name zero", "TYPELIB 0 lib.tlb", nullptr, 0, 0, nullptr, "bad resource name 0"},
      {"bad language", "REGISTRY 216 en app.rgs", nullptr, 0, 0, nullptr, "bad language en"},
      {"missing everywhere", "TYPELIB 1 none.tlb", nullptr, 0, 0, nullptr, "cannot read res/none.tlb"},
      {"keywords are upper case", "typelib 1 lib.tlb", nullptr, 0, 0, nullptr, "unknown resource kind typelib"},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    rescomp::CompiledManifest compiled;
    std::string error;
    const bool compiledOk = rescomp::CompileManifest(std::string(row.line) + "\n", "res/app.rsrc", ReadFromMemory,
                                                     compiled, error, {"build"});
    if (!row.data) {
      EXPECT_FALSE(compiledOk);
      EXPECT_EQ(error.rfind("res/app.rsrc:1: ", 0), 0u) << error;
      EXPECT_NE(error.find(row.message), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(compiledOk) << error;
    std::vector<std::byte> blob;
    ASSERT_TRUE(rescomp::WriteBlob(std::move(compiled.resources), blob, error)) << error;
    ResourceDirectory directory;
    ASSERT_TRUE(ResourceDirectory::Parse(blob, directory, error)) << error;
    const auto* found = directory.find(ResourceId{0, row.type}, ResourceId{row.id, {}}, row.language);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(found->data), found->size), *row.data);
  }
}

TEST(Rescomp, ToolLeavesNoOutputWhenCompilingFails) {
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "rescomp_tool_test";
  // Files left by an earlier run could make the checks for absent output fail.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Each temporary stream closes at the end of its statement, so the text is on disk before the
  // tool starts.
  std::ofstream(dir / "app.rsrc") << "STRINGTABLE 1033 strings.txt\n";
  std::ofstream(dir / "strings.txt") << "1 \"fine\"\n2 broken\n";
  const std::filesystem::path output = dir / "app.res";
  // The shell sends the tool's error output to a file, where the test can read it.
  const std::string command = std::string(RESCOMP_PATH) + " -o " + output.string() + " --depfile " +
                              (dir / "app.d").string() + " " + (dir / "app.rsrc").string() + " 2>" +
                              (dir / "stderr.txt").string();
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(output));
  // Neither the final file nor the temporary one beside it may remain.
  EXPECT_FALSE(std::filesystem::exists(output.string() + ".tmp"));
  std::ifstream messages(dir / "stderr.txt");
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string message((std::istreambuf_iterator<char>(messages)), std::istreambuf_iterator<char>());
  EXPECT_NE(message.find("strings.txt:2:"), std::string::npos) << message;

  // Opening the file again truncates it, and the same command must now succeed.
  std::ofstream(dir / "strings.txt") << "1 \"fine\"\n2 \"mended\"\n";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(std::filesystem::exists(output));
  std::ifstream depfile(dir / "app.d");
  const std::string rule((std::istreambuf_iterator<char>(depfile)), std::istreambuf_iterator<char>());
  // The dependency file must list files reached through the manifest, so that a change to
  // strings.txt alone triggers a rebuild.
  EXPECT_NE(rule.find((dir / "strings.txt").string()), std::string::npos) << rule;
  std::filesystem::remove_all(dir);
}

}  // namespace
