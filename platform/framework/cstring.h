// CString: the framework's multibyte string. Lengths and positions count
// bytes, as the framework's multibyte build does; searching and case
// changes step over double-byte characters of the ANSI code page, so a
// trail byte is never taken for an ASCII character.
//
//   CString name;
//   name.LoadString(17);                      // from the current resources
//   CString line;
//   line.Format("'_-%s\n\n", static_cast<LPCSTR>(name));
//   if (line.Find('\n') >= 0) ...
//
// Pass a CString to printf-style functions as LPCSTR (a cast): the object
// itself is not a character pointer.
#pragma once

#include <cstdarg>
#include <string>

#include "framework/afx_types.h"

class CString {
 public:
  CString() = default;
  CString(const CString& other) = default;
  CString(CString&& other) noexcept = default;
  // A text, or, for MAKEINTRESOURCE(id), string-table entry id loaded as
  // LoadString does (empty when it cannot be loaded). nullptr is empty.
  CString(LPCSTR text);  // NOLINT: implicit, as the framework's
  // The first length bytes of text (fewer when a zero comes first).
  CString(LPCSTR text, int length);
  explicit CString(char ch, int repeat = 1);
  ~CString() = default;

  CString& operator=(const CString& other) = default;
  CString& operator=(CString&& other) noexcept = default;
  CString& operator=(LPCSTR text);
  CString& operator=(char ch);

  int GetLength() const { return static_cast<int>(m_text.size()); }
  BOOL IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }

  // The byte at index; 0 for an index outside the text.
  char GetAt(int index) const;
  char operator[](int index) const { return GetAt(index); }
  // Replaces the byte at an index inside the text; others are ignored.
  void SetAt(int index, char ch);

  operator LPCSTR() const { return m_text.c_str(); }  // NOLINT: implicit, as the framework's
  LPCSTR GetString() const { return m_text.c_str(); }

  CString& operator+=(const CString& text);
  CString& operator+=(LPCSTR text);
  CString& operator+=(char ch);

  // strcmp order: negative, zero or positive.
  int Compare(LPCSTR text) const;
  // The same with the letters A to Z and a to z taken as equal.
  int CompareNoCase(LPCSTR text) const;

  // Parts of the text. Counts and starts are clamped to the text: a negative
  // count gives an empty string, a count beyond the end the rest.
  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;

  // Byte position of the first match at or after start that begins on a
  // character, or -1. A start beyond the end finds nothing; an empty
  // substring is found at start.
  int Find(char ch, int start = 0) const;
  int Find(LPCSTR substring, int start = 0) const;
  // Position of the last character equal to ch, or -1.
  int ReverseFind(char ch) const;

  // Letters a to z become A to Z (or the reverse); every other byte,
  // double-byte characters included, stays.
  CString& MakeUpper();
  CString& MakeLower();
  // Removes spaces, tabs and line breaks from the end or the start.
  CString& TrimRight();
  CString& TrimLeft();
  CString& Trim();

  // printf into the string. A format that printf cannot expand leaves the
  // string empty.
  void Format(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(LPCSTR format, va_list args);

  // Loads string-table entry id: string block id / 16 + 1 is looked for in
  // the current resource handle's module, then along the resource chain
  // (AfxFindResourceHandle); the entry, in the UI language or else in
  // English, is converted with the thread's ANSI code page. TRUE on
  // success; FALSE, the string unchanged, when no module has the entry.
  BOOL LoadString(UINT id);
  // The same from one module only.
  BOOL LoadString(HINSTANCE instance, UINT id);

  // Writable access: at least minLength bytes plus a terminator. After
  // writing, ReleaseBuffer sets the length (-1: up to the first zero).
  LPSTR GetBuffer(int minLength);
  LPSTR GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

 private:
  std::string m_text;
};

CString operator+(const CString& left, const CString& right);
CString operator+(const CString& left, LPCSTR right);
CString operator+(LPCSTR left, const CString& right);
CString operator+(const CString& left, char right);
CString operator+(char left, const CString& right);

bool operator==(const CString& left, const CString& right);
bool operator==(const CString& left, LPCSTR right);
bool operator==(LPCSTR left, const CString& right);
bool operator!=(const CString& left, const CString& right);
bool operator!=(const CString& left, LPCSTR right);
bool operator!=(LPCSTR left, const CString& right);
bool operator<(const CString& left, const CString& right);
bool operator<(const CString& left, LPCSTR right);
bool operator<(LPCSTR left, const CString& right);
bool operator>(const CString& left, const CString& right);
bool operator>(const CString& left, LPCSTR right);
bool operator>(LPCSTR left, const CString& right);
bool operator<=(const CString& left, const CString& right);
bool operator<=(const CString& left, LPCSTR right);
bool operator<=(LPCSTR left, const CString& right);
bool operator>=(const CString& left, const CString& right);
bool operator>=(const CString& left, LPCSTR right);
bool operator>=(LPCSTR left, const CString& right);
