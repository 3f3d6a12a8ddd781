// Test support: a current drawing whose system variables a test sets, and
// a scope that switches the host's UI language (and so its code page).
#pragma once

#include "host/host.h"
#include "win32/locale.h"

namespace vistamere::test {

class CurrentDrawing {
 public:
  CurrentDrawing() { standin::setCurrentDatabase(&m_db); }
  ~CurrentDrawing() { standin::setCurrentDatabase(nullptr); }
  CurrentDrawing(const CurrentDrawing&) = delete;
  CurrentDrawing& operator=(const CurrentDrawing&) = delete;

  AcDbDatabase& db() { return m_db; }

  bool SetInt(const char* name, int value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(value);
    return acedSetVar(name, &rb) == RTNORM;
  }
  bool SetReal(const char* name, double value) {
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    return acedSetVar(name, &rb) == RTNORM;
  }

 private:
  AcDbDatabase m_db;
};

class CodePageScope {
 public:
  explicit CodePageScope(LANGID language) : m_saved(standin::UiLanguage()) {
    standin::SetUiLanguage(language);
  }
  ~CodePageScope() { standin::SetUiLanguage(m_saved); }
  CodePageScope(const CodePageScope&) = delete;
  CodePageScope& operator=(const CodePageScope&) = delete;

 private:
  LANGID m_saved;
};

}  // namespace vistamere::test
