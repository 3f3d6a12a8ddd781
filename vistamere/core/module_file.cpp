// The module file's path functions and the module record.
#include "core/module_file.h"

#include <cstring>

namespace vistamere {

namespace {

char g_fullPath[kModulePathSize];
char g_directory[kModulePathSize];
char g_fileName[kModulePathSize];

// The last "\" or "/" of path, or null.
const char* LastSeparator(const char* path) {
  const char* backslash = std::strrchr(path, '\\');
  const char* slash = std::strrchr(path, '/');
  return backslash > slash ? backslash : slash;
}

// Whether every byte of [address, address + size) lies in committed memory
// that may be read.
bool IsReadable(const void* address, SIZE_T size) {
  const BYTE* at = static_cast<const BYTE*>(address);
  const BYTE* const end = at + size;
  while (at < end) {
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(at, &info, sizeof info) == 0) return false;
    if (info.State != MEM_COMMIT || info.Protect == 0 || (info.Protect & PAGE_NOACCESS) != 0) {
      return false;
    }
    const BYTE* regionEnd = static_cast<const BYTE*>(info.BaseAddress) + info.RegionSize;
    if (regionEnd <= at) return false;
    at = regionEnd;
  }
  return true;
}

// The parts of a 64-bit ELF header the record checks.
constexpr SIZE_T kElfHeaderSize = 64;
constexpr BYTE kElfMagic[] = {0x7f, 'E', 'L', 'F'};
constexpr SIZE_T kElfClassOffset = 4;
constexpr BYTE kElfClass64 = 2;
constexpr SIZE_T kProgramHeaderOffsetField = 32;  // e_phoff, 8 bytes.
constexpr SIZE_T kProgramHeaderSizeField = 54;    // e_phentsize, 2 bytes.
constexpr SIZE_T kProgramHeaderCountField = 56;   // e_phnum, 2 bytes.
constexpr WORD kProgramHeaderSize = 56;

// Win32s keeps module handles apart from load addresses; its kernel maps one
// to the other.
const BYTE* Win32sLoadAddress(HMODULE module) {
  using ImteFromHModule = DWORD(WINAPI*)(HMODULE);
  using BaseAddrFromImte = DWORD(WINAPI*)(DWORD);
  const HMODULE kernel = GetModuleHandleA("W32SKRNL.DLL");
  if (kernel == nullptr) return nullptr;
  const auto imte = reinterpret_cast<ImteFromHModule>(GetProcAddress(kernel, "_ImteFromHModule@4"));
  const auto base =
      reinterpret_cast<BaseAddrFromImte>(GetProcAddress(kernel, "_BaseAddrFromImte@4"));
  if (imte == nullptr || base == nullptr) return nullptr;
  return reinterpret_cast<const BYTE*>(static_cast<ULONG_PTR>(base(imte(module))));
}

bool IsWin32s() {
  const DWORD version = GetVersion();
  return (version & 0x80000000u) != 0 && LOBYTE(LOWORD(version)) < 4;
}

}  // namespace

const char* ModuleFullPath(HMODULE module) {
  std::memset(g_fullPath, 0, sizeof g_fullPath);
  SetLastError(ERROR_SUCCESS);
  const DWORD length = GetModuleFileNameA(module, g_fullPath, kModulePathSize);
  if (length == 0 || length >= kModulePathSize || GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    return nullptr;
  }
  return g_fullPath;
}

const char* ModuleDirectory(HMODULE module) {
  const char* path = ModuleFullPath(module);
  if (path == nullptr) return nullptr;
  const char* separator = LastSeparator(path);
  if (separator == nullptr) return nullptr;
  const size_t length = static_cast<size_t>(separator - path) + 1;
  std::memcpy(g_directory, path, length);
  g_directory[length] = '\0';
  return g_directory;
}

const char* ModuleFileName(HMODULE module) {
  const char* path = ModuleFullPath(module);
  if (path == nullptr) return nullptr;
  const char* separator = LastSeparator(path);
  if (separator == nullptr) return nullptr;
  std::strcpy(g_fileName, separator + 1);
  return g_fileName;
}

ModuleRecord::ModuleRecord(HMODULE module) : m_module(module) {
  m_loadAddress =
      reinterpret_cast<const BYTE*>(reinterpret_cast<ULONG_PTR>(module) & ~ULONG_PTR{3});
  if (IsWin32s()) m_loadAddress = Win32sLoadAddress(module);
  if (const char* path = ModuleFullPath(module)) m_pin = LoadLibraryA(path);

  const BYTE* image = m_loadAddress;
  if (image == nullptr || !IsReadable(image, kElfHeaderSize) ||
      std::memcmp(image, kElfMagic, sizeof kElfMagic) != 0 ||
      image[kElfClassOffset] != kElfClass64) {
    return;
  }
  std::uint64_t tableOffset = 0;
  WORD entrySize = 0;
  WORD entryCount = 0;
  std::memcpy(&tableOffset, image + kProgramHeaderOffsetField, sizeof tableOffset);
  std::memcpy(&entrySize, image + kProgramHeaderSizeField, sizeof entrySize);
  std::memcpy(&entryCount, image + kProgramHeaderCountField, sizeof entryCount);
  // The table follows the ELF header closely in every image a linker makes.
  constexpr std::uint64_t kFarthestTable = 0x10000;
  if (entrySize != kProgramHeaderSize || entryCount == 0 || tableOffset < kElfHeaderSize ||
      tableOffset > kFarthestTable) {
    return;
  }
  const BYTE* table = image + tableOffset;
  if (!IsReadable(table, SIZE_T{entrySize} * entryCount)) return;
  m_headers = table;
}

ModuleRecord::~ModuleRecord() {
  if (m_pin != nullptr) FreeLibrary(m_pin);
}

}  // namespace vistamere
