// Helpers shared by the win32 tests: the fixture modules, the events they
// report, and a scoped UI language.
#pragma once

#include <link.h>

#include <string>
#include <vector>

#include "win32/locale.h"

namespace win32_test {

// Events the fixture modules reported through Win32FixtureRecord.
std::vector<std::string>& FixtureEvents();

// The path of a fixture module: "fixture_module", "fixture_refuses" or
// "fixture_plain".
inline std::string FixturePath(const char* name) { return std::string(WIN32_FIXTURE_DIR) + "/" + name + ".so"; }

// Whether the dynamic loader still lists an object whose name ends in
// fileName.
inline bool IsMappedByLoader(const std::string& fileName) {
  struct Search {
    const std::string* fileName;
    bool found = false;
  } search{&fileName};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) -> int {
        auto* s = static_cast<Search*>(data);
        const std::string name = info->dlpi_name ? info->dlpi_name : "";
        if (name.size() >= s->fileName->size() &&
            name.compare(name.size() - s->fileName->size(), s->fileName->size(), *s->fileName) == 0) {
          s->found = true;
        }
        return 0;
      },
      &search);
  return search.found;
}

// Sets the UI language for a scope and restores the previous one.
class UiLanguageScope {
 public:
  explicit UiLanguageScope(LANGID language) : m_previous(standin::UiLanguage()) { standin::SetUiLanguage(language); }
  ~UiLanguageScope() { standin::SetUiLanguage(m_previous); }
  UiLanguageScope(const UiLanguageScope&) = delete;
  UiLanguageScope& operator=(const UiLanguageScope&) = delete;

 private:
  LANGID m_previous;
};

inline constexpr DWORD kUntouchedError = 0xdeadbeef;

}  // namespace win32_test
