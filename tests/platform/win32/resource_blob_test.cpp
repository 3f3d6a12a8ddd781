// The platform's reader of resource sections: corrupt blobs are refused
// with a message, and several blobs in one section are read together.
#include "win32/internal/resource_blob.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "resource_set.h"

namespace {

using standin::internal::ResourceDirectory;
using standin::internal::ResourceId;

// Tests the reader against blobs made by the compiler's own WriteBlob. SampleBlob builds a valid
// blob, which the first test damages in one place per row before parsing. The second test joins
// two blobs into one section and reads them back through DataOf. Bytes and Put32 supply the raw
// data and the altered fields.
std::vector<std::byte> Bytes(std::string_view text) {
  std::vector<std::byte> bytes(text.size());
  std::memcpy(bytes.data(), text.data(), text.size());
  return bytes;
}

// A blob with RCDATA 1 ("xyz") and NOTE HELLO ("hi") in language 0.
std::vector<std::byte> SampleBlob(std::string_view rcdata = "xyz") {
  std::vector<rescomp::Resource> resources;
  // An id is either a number with an empty string or 0 with a name. The last field is the place
  // that WriteBlob cites in its errors.
  resources.push_back({{10, {}}, {1, {}}, 0, Bytes(rcdata), "test:1"});
  resources.push_back({{0, "NOTE"}, {0, "HELLO"}, 0, Bytes("hi"), "test:2"});
  std::vector<std::byte> blob;
  std::string error;
  EXPECT_TRUE(rescomp::WriteBlob(std::move(resources), blob, error)) << error;
  return blob;
}

// Writes the low byte first whatever the host's byte order: 0x10000 becomes 00 00 01 00. The
// caller must leave four bytes after `at`.
void Put32(std::vector<std::byte>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes[at + i] = static_cast<std::byte>(value >> (8 * i) & 0xFF);
  }
}

std::string DataOf(const ResourceDirectory& directory, const ResourceId& type, const ResourceId& name) {
  const auto* entry = directory.find(type, name, 0);
  return entry ? std::string(reinterpret_cast<const char*>(entry->data), entry->size) : "<missing>";
}

TEST(ResourceBlob, CorruptBlobsAreRefusedWithAMessage) {
  // Layout: header (24 bytes), then entries of 20 bytes: the RCDATA entry
  // first (integer types sort before named ones).
  struct Case {
    const char* name;
    std::function<void(std::vector<std::byte>&)> corrupt;
    const char* message;
  };
  // The header holds the version at byte 8, the total size at 12 and the entry count at 16. Entry
  // 0 starts at 24 and entry 1 at 44; within an entry, byte 4 holds an id and byte 12 the data
  // offset. An id with the high bit set is an offset into the name pool, so 0x80000000 | 999
  // points past its end, while 0x10000 is read as a number and is too large.
  const Case kCases[] = {
      {"bad magic", [](auto& b) { b[0] = std::byte{'X'}; }, "bad resource blob header at offset 0"},
      {"unknown version", [](auto& b) { Put32(b, 8, 2); }, "unsupported resource blob version 2"},
      {"total beyond the section", [](auto& b) { Put32(b, 12, static_cast<std::uint32_t>(b.size() + 8)); },
       "sizes out of range"},
      {"entries beyond the blob", [](auto& b) { Put32(b, 16, 1000); }, "sizes out of range"},
      {"data beyond the blob", [](auto& b) { Put32(b, 24 + 12, static_cast<std::uint32_t>(b.size())); },
       "bad resource entry 0"},
      {"data inside the entry table", [](auto& b) { Put32(b, 24 + 12, 0); }, "bad resource entry 0"},
      {"name beyond the pool", [](auto& b) { Put32(b, 24 + 20 + 4, 0x80000000u | 999); }, "bad resource entry 1"},
      {"integer id above 16 bits", [](auto& b) { Put32(b, 24 + 4, 0x10000); }, "bad resource entry 0"},
      {"truncated header", [](auto& b) { b.resize(10); }, "bad resource blob header at offset 0"},
      {"unaligned data after the blob",
       [](auto& b) {
         // The expected message stops before the offset, which depends on the blob's length.
         b.insert(b.end(), 3, std::byte{0});
         b.push_back(std::byte{'S'});
       },
       "bad resource blob header at offset"},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    // A fresh blob for each row, so that damage does not add up.
    std::vector<std::byte> blob = SampleBlob();
    row.corrupt(blob);
    ResourceDirectory directory;
    std::string error;
    EXPECT_FALSE(ResourceDirectory::Parse(blob, directory, error));
    EXPECT_NE(error.find(row.message), std::string::npos) << error;
  }
}

TEST(ResourceBlob, BlobsInOneSectionAreReadTogetherAndTheFirstWins) {
  std::vector<std::byte> section = SampleBlob("first");
  // Rounds up to a multiple of 8 and adds 8 more, so there is padding even after an aligned size:
  // 101 becomes 112 and 96 becomes 104.
  section.resize((section.size() + 7) / 8 * 8 + 8, std::byte{0});  // padding, as the linker may leave it
  std::vector<rescomp::Resource> more;
  // Repeats the type, name and language of the first blob's entry. WriteBlob refuses such a pair
  // within one blob, so it takes two blobs to get here.
  more.push_back({{10, {}}, {1, {}}, 0, Bytes("second"), "test:1"});
  more.push_back({{10, {}}, {2, {}}, 0, Bytes("only in the second"), "test:2"});
  std::vector<std::byte> second;
  std::string error;
  ASSERT_TRUE(rescomp::WriteBlob(std::move(more), second, error)) << error;
  section.insert(section.end(), second.begin(), second.end());

  ResourceDirectory directory;
  ASSERT_TRUE(ResourceDirectory::Parse(section, directory, error)) << error;
  EXPECT_EQ(DataOf(directory, ResourceId{10, {}}, ResourceId{1, {}}), "first");
  EXPECT_EQ(DataOf(directory, ResourceId{10, {}}, ResourceId{2, {}}), "only in the second");
  EXPECT_EQ(DataOf(directory, ResourceId{0, "NOTE"}, ResourceId{0, "HELLO"}), "hi");
}

}  // namespace
