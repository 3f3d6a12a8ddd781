// CString over std::string, with the multibyte rules of the ANSI code page.
#include "framework/cstring.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/module_state.h"
#include "win32/codepage.h"
#include "win32/resource.h"

namespace {

LPCSTR or_empty(LPCSTR text) { return text != nullptr ? text : ""; }

// Bytes of the character that starts at text[at]: two for a lead byte that
// has a trail byte, else one.
std::size_t character_size(const std::string& text, std::size_t at) {
  return IsDBCSLeadByte(static_cast<BYTE>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

char to_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char to_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Applies change to every single-byte character.
template <typename Change>
void change_single_bytes(std::string& text, Change change) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t size = character_size(text, at);
    if (size == 1) text[at] = change(text[at]);
    at += size;
  }
}

// A copy folded to upper case, single-byte characters only.
std::string folded(LPCSTR text) {
  std::string copy = or_empty(text);
  change_single_bytes(copy, to_upper);
  return copy;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

CString::CString(LPCSTR text) {
  if (text == nullptr) return;
  if (IS_INTRESOURCE(text)) {
    LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text)));
  } else {
    m_text = text;
  }
}

CString::CString(LPCSTR text, int length) {
  if (text == nullptr || length <= 0) return;
  m_text.assign(text, strnlen(text, static_cast<std::size_t>(length)));
}

CString::CString(char ch, int repeat) {
  if (repeat > 0) m_text.assign(static_cast<std::size_t>(repeat), ch);
}

CString& CString::operator=(LPCSTR text) {
  m_text = or_empty(text);
  return *this;
}

CString& CString::operator=(char ch) {
  m_text.assign(1, ch);
  return *this;
}

char CString::GetAt(int index) const {
  return index >= 0 && index < GetLength() ? m_text[static_cast<std::size_t>(index)] : '\0';
}

void CString::SetAt(int index, char ch) {
  if (index >= 0 && index < GetLength()) m_text[static_cast<std::size_t>(index)] = ch;
}

CString& CString::operator+=(const CString& text) {
  m_text += text.m_text;
  return *this;
}

CString& CString::operator+=(LPCSTR text) {
  m_text += or_empty(text);
  return *this;
}

CString& CString::operator+=(char ch) {
  m_text += ch;
  return *this;
}

int CString::Compare(LPCSTR text) const { return std::strcmp(m_text.c_str(), or_empty(text)); }

int CString::CompareNoCase(LPCSTR text) const {
  return std::strcmp(folded(m_text.c_str()).c_str(), folded(text).c_str());
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return Mid(GetLength() - count, count);
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  first = std::clamp(first, 0, GetLength());
  count = std::clamp(count, 0, GetLength() - first);
  CString part;
  part.m_text = m_text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
  return part;
}

int CString::Find(char ch, int start) const {
  if (start < 0) start = 0;
  for (std::size_t at = 0; at < m_text.size(); at += character_size(m_text, at)) {
    if (at >= static_cast<std::size_t>(start) && character_size(m_text, at) == 1 && m_text[at] == ch) {
      return static_cast<int>(at);
    }
  }
  return -1;
}

int CString::Find(LPCSTR substring, int start) const {
  const std::string_view wanted = or_empty(substring);
  if (start < 0) start = 0;
  if (start > GetLength()) return -1;
  // Candidates are character starts only; the text's terminator counts as
  // one, so an empty substring is found at the end too.
  for (std::size_t at = 0; at + wanted.size() <= m_text.size(); at += character_size(m_text, at)) {
    if (at >= static_cast<std::size_t>(start) && m_text.compare(at, wanted.size(), wanted) == 0) {
      return static_cast<int>(at);
    }
  }
  return -1;
}

int CString::ReverseFind(char ch) const {
  int found = -1;
  for (std::size_t at = 0; at < m_text.size();) {
    const std::size_t size = character_size(m_text, at);
    if (size == 1 && m_text[at] == ch) found = static_cast<int>(at);
    at += size;
  }
  return found;
}

CString& CString::MakeUpper() {
  change_single_bytes(m_text, to_upper);
  return *this;
}

CString& CString::MakeLower() {
  change_single_bytes(m_text, to_lower);
  return *this;
}

CString& CString::TrimRight() {
  // Only single-byte blanks go: a trail byte is never a blank in the code
  // pages the host uses (trail bytes start at 0x40).
  while (!m_text.empty() && is_blank(m_text.back())) m_text.pop_back();
  return *this;
}

CString& CString::TrimLeft() {
  std::size_t first = 0;
  while (first < m_text.size() && is_blank(m_text[first])) ++first;
  m_text.erase(0, first);
  return *this;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }

void CString::Format(LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::FormatV(LPCSTR format, va_list args) {
  m_text.clear();
  if (format == nullptr) return;
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length < 0) return;
  std::string text(static_cast<std::size_t>(length), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  m_text = std::move(text);
}

BOOL CString::LoadString(UINT id) {
  const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEA((LOWORD(id) >> 4) + 1), RT_STRING);
  return LoadString(module, id);
}

BOOL CString::LoadString(HINSTANCE instance, UINT id) {
  // LoadStringW with no buffer gives the entry itself, with the stand-in's
  // per-entry fallback to English.
  LPCWSTR entry = nullptr;
  const int units = LoadStringW(instance, id, reinterpret_cast<LPWSTR>(&entry), 0);
  if (units <= 0 || entry == nullptr) return FALSE;
  const int bytes = WideCharToMultiByte(CP_THREAD_ACP, 0, entry, units, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return FALSE;
  std::string text(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_THREAD_ACP, 0, entry, units, text.data(), bytes, nullptr, nullptr);
  m_text = std::move(text);
  return TRUE;
}

LPSTR CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) m_text.resize(static_cast<std::size_t>(minLength));
  return m_text.data();
}

LPSTR CString::GetBufferSetLength(int length) {
  m_text.resize(static_cast<std::size_t>(std::max(length, 0)));
  return m_text.data();
}

void CString::ReleaseBuffer(int newLength) {
  const std::size_t length = newLength < 0 ? strnlen(m_text.data(), m_text.size())
                                           : std::min(static_cast<std::size_t>(newLength), m_text.size());
  m_text.resize(length);
}

CString operator+(const CString& left, const CString& right) {
  CString sum(left);
  sum += right;
  return sum;
}
CString operator+(const CString& left, LPCSTR right) {
  CString sum(left);
  sum += right;
  return sum;
}
CString operator+(LPCSTR left, const CString& right) {
  CString sum;
  sum += left;
  sum += right;
  return sum;
}
CString operator+(const CString& left, char right) {
  CString sum(left);
  sum += right;
  return sum;
}
CString operator+(char left, const CString& right) {
  CString sum(left);
  sum += right;
  return sum;
}

bool operator==(const CString& left, const CString& right) { return left.Compare(right) == 0; }
bool operator==(const CString& left, LPCSTR right) { return left.Compare(right) == 0; }
bool operator==(LPCSTR left, const CString& right) { return right.Compare(left) == 0; }
bool operator!=(const CString& left, const CString& right) { return left.Compare(right) != 0; }
bool operator!=(const CString& left, LPCSTR right) { return left.Compare(right) != 0; }
bool operator!=(LPCSTR left, const CString& right) { return right.Compare(left) != 0; }
bool operator<(const CString& left, const CString& right) { return left.Compare(right) < 0; }
bool operator<(const CString& left, LPCSTR right) { return left.Compare(right) < 0; }
bool operator<(LPCSTR left, const CString& right) { return right.Compare(left) > 0; }
bool operator>(const CString& left, const CString& right) { return left.Compare(right) > 0; }
bool operator>(const CString& left, LPCSTR right) { return left.Compare(right) > 0; }
bool operator>(LPCSTR left, const CString& right) { return right.Compare(left) < 0; }
bool operator<=(const CString& left, const CString& right) { return left.Compare(right) <= 0; }
bool operator<=(const CString& left, LPCSTR right) { return left.Compare(right) <= 0; }
bool operator<=(LPCSTR left, const CString& right) { return right.Compare(left) >= 0; }
bool operator>=(const CString& left, const CString& right) { return left.Compare(right) >= 0; }
bool operator>=(const CString& left, LPCSTR right) { return left.Compare(right) >= 0; }
bool operator>=(LPCSTR left, const CString& right) { return right.Compare(left) <= 0; }
