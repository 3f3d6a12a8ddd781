// WM_COPYDATA to the host's main window: command-line input taken and
// refused, and never read beyond the block the sender gave.
#include "cad/app/command_input.h"

#include <cstring>
#include <memory>
#include <string_view>

#include "platform/cad/app/host_test_support.h"

namespace standin::testing {
namespace {

using CommandInput = HostTest;

// Sends bytes (exactly cbData of them, in a heap block of that size, so
// that a read past the end is caught by the sanitizers) as a WM_COPYDATA
// block.
LRESULT SendBlock(ULONG_PTR dwData, std::string_view bytes, bool nullData = false) {
  auto block = std::make_unique<char[]>(bytes.size() + (bytes.empty() ? 1 : 0));
  std::memcpy(block.get(), bytes.data(), bytes.size());
  COPYDATASTRUCT data{dwData, static_cast<DWORD>(bytes.size()), nullData ? nullptr : block.get()};
  return SendMessageA(adsw_acadMainWnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

TEST_F(CommandInput, CopyDataBlocksAreTakenAsTypedOrRefused) {
  using namespace std::string_view_literals;
  struct Case {
    const char* name;
    ULONG_PTR dwData;
    std::string_view bytes;
    bool nullData;
    LRESULT result;
    const char* queued;
  };
  constexpr Case kCases[] = {
      {"command with line feed", 1, "'_-Vistamere\n\n\0"sv, false, 1, "'_-Vistamere\n\n"},
      {"empty text", 1, "\0"sv, false, 1, ""},
      {"text ends at the first zero", 1, "AB\0CD\0"sv, false, 1, "AB"},
      {"bytes beyond the zero are ignored", 1, "LINE\0garbage"sv, false, 1, "LINE"},
      {"another dwData", 2, "LINE\n\0"sv, false, 0, ""},
      {"dwData 0", 0, "LINE\n\0"sv, false, 0, ""},
      {"no zero within cbData", 1, "LINE\n"sv, false, 0, ""},
      {"cbData 0", 1, ""sv, false, 0, ""},
      {"null lpData", 1, "LINE\n\0"sv, true, 0, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    clearCommandInput();
    EXPECT_EQ(SendBlock(c.dwData, c.bytes, c.nullData), c.result);
    EXPECT_EQ(pendingCommandInput(), c.queued);
  }
}

TEST_F(CommandInput, CopyDataWithoutABlockIsRefused) {
  EXPECT_EQ(SendMessageA(adsw_acadMainWnd(), WM_COPYDATA, 0, 0), 0);
  EXPECT_EQ(pendingCommandInput(), "");
}

TEST_F(CommandInput, InputQueuesInOrderUntilTaken) {
  using namespace std::string_view_literals;
  ASSERT_EQ(SendBlock(1, "LINE\n\0"sv), 1);
  queueCommandInput("0,0\n");
  ASSERT_EQ(SendBlock(1, "10,10\n\n\0"sv), 1);
  EXPECT_EQ(pendingCommandInput(), "LINE\n0,0\n10,10\n\n");
  EXPECT_EQ(takeCommandInput(), "LINE\n0,0\n10,10\n\n");
  EXPECT_EQ(pendingCommandInput(), "");
}

}  // namespace
}  // namespace standin::testing
