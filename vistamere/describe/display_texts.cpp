// The description engine's display texts, loaded during static
// initialisation with the module's own instance handle.
#include "describe/display_texts.h"

#include <array>
#include <string>

#include "host/host.h"

namespace vistamere {

namespace {

constexpr int kFirstId = 32;
constexpr int kLastId = 214;

std::array<std::string, kLastId - kFirstId + 1>& Texts() {
  static std::array<std::string, kLastId - kFirstId + 1> texts;
  return texts;
}

bool IsDescriptionText(int id) {
  return (id >= 32 && id <= 44) || (id >= 112 && id <= 214);
}

// DllMain has not run yet when the texts load, so the module finds its own
// instance as the allocation base of its own code.
HINSTANCE OwnInstance() {
  MEMORY_BASIC_INFORMATION info{};
  if (VirtualQuery(reinterpret_cast<LPCVOID>(&OwnInstance), &info, sizeof info) == 0)
    return nullptr;
  return static_cast<HINSTANCE>(info.AllocationBase);
}

// Loaded as the module's statics are built.
[[maybe_unused]] const bool s_loaded = (LoadDisplayTexts(), true);

}  // namespace

void LoadDisplayTexts() {
  HINSTANCE instance = OwnInstance();
  for (int id = kFirstId; id <= kLastId; ++id) {
    std::string& text = Texts()[id - kFirstId];
    text.clear();
    if (!IsDescriptionText(id) || instance == nullptr) continue;
    char buffer[260];
    const int n = LoadStringA(instance, static_cast<UINT>(id), buffer, sizeof buffer);
    if (n > 0) text.assign(buffer, static_cast<std::size_t>(n));
  }
}

const char* Text(TextId id) {
  const int n = static_cast<int>(id);
  if (n < kFirstId || n > kLastId) return "";
  return Texts()[n - kFirstId].c_str();
}

}  // namespace vistamere
