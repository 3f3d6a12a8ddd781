// The settings store: one registry value per setting, the popup's font as
// a LOGFONTA record, and the host's demand-load flags kept in step with
// AutoLoad.
#include "core/settings_store.h"

#include <cstring>
#include <string_view>

#include "core/registry_key.h"
#include "core/vistamere_app.h"
#include "describe/multibyte.h"
#include "hover/scope_popup.h"

namespace vistamere {

namespace {

constexpr const char* kDefaultFace = "Arial";
constexpr LONG kDefaultHeight = -12;
constexpr LONG kDefaultWeight = FW_NORMAL;
constexpr BYTE kDefaultFamily = VARIABLE_PITCH | FF_SWISS;
constexpr BYTE kDefaultCharSet = ANSI_CHARSET;

// The demand-load flags and their start-up bit.
constexpr const char* kLoadCtrls = "LoadCtrls";
constexpr DWORD kLoadAtStartup = 2;

// A stored value, or fallback when it is missing or not a REG_DWORD.
DWORD DwordOr(RegistryKey& key, const char* name, DWORD fallback) {
  const DWORD value = key.ReadDword(name);
  return value == kMissingDword ? fallback : value;
}

// The face name cut to the record's 31 bytes on a character boundary: a
// double-byte character is never split.
void CopyFaceName(LOGFONTA& font, std::string_view face) {
  const std::string_view kept = PrefixOnBoundary(face, LF_FACESIZE - 1);
  std::memcpy(font.lfFaceName, kept.data(), kept.size());
  font.lfFaceName[kept.size()] = '\0';
}

}  // namespace

void WriteSetting(const char* name, DWORD value) {
  RegistryKey root(kSettingsRootPath, HKEY_CURRENT_USER, KeyCreation::kCreateIfMissing, KeyAccess::kReadWrite);
  RegistryKey settings(kSettingsKeyName, root.Handle(), KeyCreation::kCreateIfMissing, KeyAccess::kReadWrite);
  root.Close();
  settings.WriteDword(name, value);
}

void VistamereApp::LoadFont(LOGFONTA& font) {
  if (ScopePopup* popup = ExistingPopup()) popup->GetPopupFont(font);
  RegistryKey root(kSettingsRootPath, HKEY_CURRENT_USER, KeyCreation::kCreateIfMissing, KeyAccess::kReadWrite);
  RegistryKey settings(kSettingsKeyName, root.Handle(), KeyCreation::kOpenExisting, KeyAccess::kReadOnly);
  if (settings.Handle() == nullptr) return;

  const std::string_view face = settings.ReadString("FontTypeface");
  CopyFaceName(font, face.empty() ? std::string_view(kDefaultFace) : face);
  font.lfHeight = static_cast<LONG>(DwordOr(settings, "FontHeight", static_cast<DWORD>(kDefaultHeight)));
  font.lfWeight = static_cast<LONG>(DwordOr(settings, "FontWeight", kDefaultWeight));
  font.lfItalic = DwordOr(settings, "FontItalic", 0) != 0 ? 1 : 0;
  font.lfPitchAndFamily = static_cast<BYTE>(DwordOr(settings, "FontFamily", kDefaultFamily));
  font.lfCharSet = static_cast<BYTE>(DwordOr(settings, "CharacterSet", kDefaultCharSet));
}

void VistamereApp::SaveFont(const LOGFONTA& font) {
  Popup()->SetPopupFont(font);
  RegistryKey root(kSettingsRootPath, HKEY_CURRENT_USER, KeyCreation::kCreateIfMissing, KeyAccess::kReadWrite);
  RegistryKey settings(kSettingsKeyName, root.Handle(), KeyCreation::kCreateIfMissing, KeyAccess::kReadWrite);
  if (settings.Handle() == nullptr) return;
  // The character set is read but never written.
  settings.WriteString("FontTypeface", font.lfFaceName);
  settings.WriteDword("FontHeight", static_cast<DWORD>(font.lfHeight));
  settings.WriteDword("FontWeight", static_cast<DWORD>(font.lfWeight));
  settings.WriteDword("FontItalic", font.lfItalic);
  settings.WriteDword("FontFamily", font.lfPitchAndFamily);
}

void VistamereApp::LoadSettings() {
  LOGFONTA font{};
  LoadFont(font);
  SaveFont(font);

  RegistryKey root(kSettingsRootPath, HKEY_CURRENT_USER, KeyCreation::kOpenExisting, KeyAccess::kReadOnly);
  RegistryKey settings(kSettingsKeyName, root.Handle(), KeyCreation::kOpenExisting, KeyAccess::kReadOnly);
  if (settings.Handle() == nullptr) return;

  // Each through its setter, so each is written back at once; on a first
  // start that writes the defaults.
  const DWORD interval = settings.ReadDword("TimerInterval");
  if (interval != kMissingDword) SetTimerInterval(static_cast<int>(interval));
  SetEnabled(settings.ReadDword("Enabled") != 0);
  SetShowButton(settings.ReadDword("ShowButton") != 0);
  SetButtonPosition(static_cast<int>(settings.ReadDword("ButtonPosition")));
  SetInvasive(settings.ReadDword("Invasive") != 0);
  SetDefaultShowNested(settings.ReadDword("DefaultShowNested") == 1);
  SetAutoLoad(settings.ReadDword("AutoLoad") != 0);
}

void VistamereApp::UpdateLoadCtrls() {
  FallbackRegistryKey key(m_appKeyPath, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, KeyCreation::kCreateIfMissing,
                          KeyAccess::kReadWrite);
  if (key.Primary().Handle() == nullptr) return;
  // Only the current user's value counts (the fallback reports no types),
  // and only a REG_DWORD: a value of another type counts as missing rather
  // than as -1, which would set every flag of the host's demand loading.
  DWORD flags = 0;
  if (key.ValueType(kLoadCtrls) == REG_DWORD) flags = key.ReadDword(kLoadCtrls);
  flags = m_autoLoad ? (flags | kLoadAtStartup) : (flags & ~kLoadAtStartup);
  key.WriteDword(kLoadCtrls, flags);
}

}  // namespace vistamere
