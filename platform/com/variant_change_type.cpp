// VariantChangeType(Ex): the conversions between automation value types,
// with the real platform's rules for booleans, rounding, ranges and strings.
//
// Status: dates convert to and from numbers only; VT_DATE to or from VT_BSTR
// gives E_NOTIMPL. Strings are read and written in the invariant form for
// every locale. Hexadecimal ("&H") and currency-symbol strings are not read.
#include "com/variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "com/dispatch.h"
#include "com/internal/com_guard.h"
#include "com/internal/text.h"
#include "com/internal/variant_types.h"

namespace {

using Int128 = __int128;

// A numeric value on its way between two types.
struct Number {
  enum class Kind { kInteger, kReal, kCurrency };
  Kind kind = Kind::kInteger;
  Int128 integer = 0;
  double real = 0;
  LONGLONG currency = 0;  // Ten-thousandths.
  bool isSingle = false;  // A VT_R4 source: written with 7 digits.
  bool isBoolean = false;
};

bool is_integer_type(VARTYPE type) {
  switch (type) {
    case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4:
    case VT_INT: case VT_UINT: case VT_I8: case VT_UI8:
      return true;
    default:
      return false;
  }
}

bool is_numeric_type(VARTYPE type) {
  return is_integer_type(type) || type == VT_R4 || type == VT_R8 || type == VT_CY ||
         type == VT_DATE || type == VT_BOOL;
}

// The range of an integer type as [min, maxPlusOne): both ends are powers of
// two (or zero), exact as doubles.
void integer_range(VARTYPE type, Int128* min, Int128* maxPlusOne, int* bits) {
  switch (type) {
    case VT_I1: *bits = 8; *min = -128; *maxPlusOne = 128; return;
    case VT_UI1: *bits = 8; *min = 0; *maxPlusOne = 256; return;
    case VT_I2: *bits = 16; *min = -32768; *maxPlusOne = 32768; return;
    case VT_UI2: *bits = 16; *min = 0; *maxPlusOne = 65536; return;
    case VT_I4: case VT_INT: *bits = 32; *min = -(Int128{1} << 31); *maxPlusOne = Int128{1} << 31; return;
    case VT_UI4: case VT_UINT: *bits = 32; *min = 0; *maxPlusOne = Int128{1} << 32; return;
    case VT_I8: *bits = 64; *min = -(Int128{1} << 63); *maxPlusOne = Int128{1} << 63; return;
    default: *bits = 64; *min = 0; *maxPlusOne = Int128{1} << 64; return;
  }
}

bool is_unsigned_type(VARTYPE type) {
  return type == VT_UI1 || type == VT_UI2 || type == VT_UI4 || type == VT_UINT || type == VT_UI8;
}

// Integer division rounding half to even, as the platform rounds.
Int128 divide_half_even(Int128 value, Int128 divisor) {
  Int128 quotient = value / divisor;
  Int128 remainder = value % divisor;
  if (remainder < 0) remainder = -remainder;
  const Int128 twice = remainder * 2;
  if (twice > divisor || (twice == divisor && (quotient % 2 != 0))) quotient += value < 0 ? -1 : 1;
  return quotient;
}

HRESULT number_from_value(const VARIANT& v, Number* n) {
  n->kind = Number::Kind::kInteger;
  switch (v.vt) {
    case VT_EMPTY: n->integer = 0; return S_OK;
    case VT_I1: n->integer = static_cast<signed char>(v.cVal); return S_OK;
    case VT_UI1: n->integer = v.bVal; return S_OK;
    case VT_I2: n->integer = v.iVal; return S_OK;
    case VT_UI2: n->integer = v.uiVal; return S_OK;
    case VT_I4: n->integer = v.lVal; return S_OK;
    case VT_UI4: n->integer = v.ulVal; return S_OK;
    case VT_INT: n->integer = v.intVal; return S_OK;
    case VT_UINT: n->integer = v.uintVal; return S_OK;
    case VT_I8: n->integer = v.llVal; return S_OK;
    case VT_UI8: n->integer = v.ullVal; return S_OK;
    case VT_BOOL:
      n->integer = v.boolVal != 0 ? -1 : 0;
      n->isBoolean = true;
      return S_OK;
    case VT_R4:
      n->kind = Number::Kind::kReal;
      n->real = v.fltVal;
      n->isSingle = true;
      return S_OK;
    case VT_R8:
    case VT_DATE:
      n->kind = Number::Kind::kReal;
      n->real = v.vt == VT_R8 ? v.dblVal : v.date;
      return S_OK;
    case VT_CY:
      n->kind = Number::Kind::kCurrency;
      n->currency = v.cyVal.int64;
      return S_OK;
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

// The power of ten of the first significant digit of a plain number
// ("-12.5e3" gives 4), for telling overflow from underflow.
long decimal_exponent(const std::string& plain) {
  long exponent = 0;
  const std::size_t e = plain.find('e');
  if (e != std::string::npos) {
    const std::string digits = plain.substr(e + 1);
    // Exponents too long to hold are far beyond either limit.
    long value = 0;
    const auto result =
        std::from_chars(digits.data() + (digits[0] == '+'), digits.data() + digits.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
      value = digits[0] == '-' ? -(1L << 40) : (1L << 40);
    }
    exponent = value;
  }
  const std::string mantissa = plain.substr(0, e);
  const std::size_t point = mantissa.find('.');
  const std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string::npos) return 0;
  const std::size_t pointAt = point == std::string::npos ? mantissa.size() : point;
  const long position = first < pointAt ? static_cast<long>(pointAt - first - 1)
                                        : -static_cast<long>(first - pointAt);
  return position + exponent;
}

// Reads a number: spaces around it, a sign, digits (with "," between
// thousands in the integer part), a fraction and an exponent.
HRESULT parse_number(std::u16string_view text, Number* n) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && (text[begin] == u' ' || text[begin] == u'\t')) ++begin;
  while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
  std::string plain;
  std::size_t i = begin;
  if (i < end && (text[i] == u'+' || text[i] == u'-')) {
    if (text[i] == u'-') plain.push_back('-');
    ++i;
  }
  std::size_t digits = 0;
  bool integral = true;
  for (; i < end; ++i) {
    const char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      plain.push_back(static_cast<char>(c));
      ++digits;
    } else if (c == u',' && digits > 0) {
      continue;
    } else {
      break;
    }
  }
  if (i < end && text[i] == u'.') {
    integral = false;
    plain.push_back('.');
    for (++i; i < end && text[i] >= u'0' && text[i] <= u'9'; ++i) {
      plain.push_back(static_cast<char>(text[i]));
      ++digits;
    }
  }
  if (digits == 0) return DISP_E_TYPEMISMATCH;
  if (i < end && (text[i] == u'e' || text[i] == u'E')) {
    integral = false;
    plain.push_back('e');
    ++i;
    if (i < end && (text[i] == u'+' || text[i] == u'-')) plain.push_back(static_cast<char>(text[i++]));
    std::size_t exponentDigits = 0;
    for (; i < end && text[i] >= u'0' && text[i] <= u'9'; ++i, ++exponentDigits) {
      plain.push_back(static_cast<char>(text[i]));
    }
    if (exponentDigits == 0) return DISP_E_TYPEMISMATCH;
  }
  if (i != end) return DISP_E_TYPEMISMATCH;
  // Up to 36 digits fit a 128-bit integer exactly; longer ones go as reals.
  if (integral && digits <= 36) {
    Int128 value = 0;
    for (char c : plain) {
      if (c != '-') value = value * 10 + (c - '0');
    }
    n->kind = Number::Kind::kInteger;
    n->integer = plain.front() == '-' ? -value : value;
    return S_OK;
  }
  double real = 0;
  const auto [ptr, error] = std::from_chars(plain.data(), plain.data() + plain.size(), real);
  if (error == std::errc::result_out_of_range) {
    // Too small a magnitude reads as zero; only too large a one overflows.
    if (decimal_exponent(plain) > 0) return DISP_E_OVERFLOW;
    real = 0;
  } else if (error != std::errc() || ptr != plain.data() + plain.size()) {
    return DISP_E_TYPEMISMATCH;
  }
  n->kind = Number::Kind::kReal;
  n->real = real;
  return S_OK;
}

bool equals_ignoring_case(std::u16string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != static_cast<unsigned char>(word[i])) return false;
  }
  return true;
}

HRESULT to_integer(const Number& n, VARTYPE type, VARIANT* out) {
  Int128 min = 0, maxPlusOne = 0;
  int bits = 0;
  integer_range(type, &min, &maxPlusOne, &bits);
  Int128 value = 0;
  switch (n.kind) {
    case Number::Kind::kInteger:
      value = n.integer;
      // A boolean's -1 is all ones in an unsigned type, as the platform casts.
      if (n.isBoolean && value == -1 && is_unsigned_type(type)) value = maxPlusOne - 1;
      break;
    case Number::Kind::kCurrency:
      value = divide_half_even(n.currency, 10000);
      break;
    case Number::Kind::kReal: {
      if (!std::isfinite(n.real)) return DISP_E_OVERFLOW;
      const double rounded = std::nearbyint(n.real);  // Half to even.
      if (rounded < static_cast<double>(min) || rounded >= static_cast<double>(maxPlusOne)) {
        return DISP_E_OVERFLOW;
      }
      value = static_cast<Int128>(rounded);
      break;
    }
  }
  if (value < min || value >= maxPlusOne) return DISP_E_OVERFLOW;
  out->vt = type;
  switch (type) {
    case VT_I1: out->cVal = static_cast<CHAR>(value); break;
    case VT_UI1: out->bVal = static_cast<BYTE>(value); break;
    case VT_I2: out->iVal = static_cast<SHORT>(value); break;
    case VT_UI2: out->uiVal = static_cast<USHORT>(value); break;
    case VT_I4: out->lVal = static_cast<LONG>(value); break;
    case VT_INT: out->intVal = static_cast<INT>(value); break;
    case VT_UI4: out->ulVal = static_cast<ULONG>(value); break;
    case VT_UINT: out->uintVal = static_cast<UINT>(value); break;
    case VT_I8: out->llVal = static_cast<LONGLONG>(value); break;
    default: out->ullVal = static_cast<ULONGLONG>(value); break;
  }
  return S_OK;
}

double as_double(const Number& n) {
  switch (n.kind) {
    case Number::Kind::kInteger: return static_cast<double>(n.integer);
    case Number::Kind::kCurrency: return static_cast<double>(n.currency) / 10000.0;
    default: return n.real;
  }
}

// The range of dates: 1 January 100 to 31 December 9999.
constexpr double kMinDate = -657434.0;
constexpr double kMaxDate = 2958466.0;

HRESULT from_number(const Number& n, VARTYPE type, VARIANT* out) {
  if (is_integer_type(type)) return to_integer(n, type, out);
  switch (type) {
    case VT_BOOL: {
      const bool isTrue = n.kind == Number::Kind::kInteger    ? n.integer != 0
                          : n.kind == Number::Kind::kCurrency ? n.currency != 0
                                                              : n.real != 0;
      out->vt = VT_BOOL;
      out->boolVal = isTrue ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    }
    case VT_R4: {
      const double value = as_double(n);
      if (std::isfinite(value) && std::abs(value) > std::numeric_limits<float>::max()) {
        return DISP_E_OVERFLOW;
      }
      out->vt = VT_R4;
      out->fltVal = static_cast<float>(value);
      return S_OK;
    }
    case VT_R8:
      out->vt = VT_R8;
      out->dblVal = as_double(n);
      return S_OK;
    case VT_DATE: {
      const double value = as_double(n);
      if (!(value >= kMinDate && value < kMaxDate)) return DISP_E_OVERFLOW;
      out->vt = VT_DATE;
      out->date = value;
      return S_OK;
    }
    case VT_CY: {
      constexpr Int128 kLimit = Int128{1} << 63;
      Int128 value = 0;
      if (n.kind == Number::Kind::kCurrency) {
        value = n.currency;
      } else if (n.kind == Number::Kind::kInteger) {
        value = n.integer * 10000;
      } else {
        if (!std::isfinite(n.real)) return DISP_E_OVERFLOW;
        const double scaled = std::nearbyint(n.real * 10000.0);
        if (scaled < -9223372036854775808.0 || scaled >= 9223372036854775808.0) return DISP_E_OVERFLOW;
        value = static_cast<Int128>(scaled);
      }
      if (value < -kLimit || value >= kLimit) return DISP_E_OVERFLOW;
      out->vt = VT_CY;
      out->cyVal.int64 = static_cast<LONGLONG>(value);
      return S_OK;
    }
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

std::string integer_text(Int128 value) {
  if (value == 0) return "0";
  const bool negative = value < 0;
  unsigned __int128 magnitude = negative ? -static_cast<unsigned __int128>(value)
                                         : static_cast<unsigned __int128>(value);
  std::string digits;
  while (magnitude != 0) {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  }
  return negative ? "-" + digits : digits;
}

std::string number_text(const Number& n) {
  switch (n.kind) {
    case Number::Kind::kInteger:
      return integer_text(n.integer);
    case Number::Kind::kCurrency: {
      const Int128 value = n.currency;
      const Int128 magnitude = value < 0 ? -value : value;
      std::string text = integer_text(magnitude / 10000);
      std::string fraction = std::to_string(static_cast<int>(magnitude % 10000));
      fraction.insert(0, 4 - fraction.size(), '0');
      while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
      if (!fraction.empty()) text += "." + fraction;
      return value < 0 ? "-" + text : text;
    }
    default: {
      // 15 significant digits (7 for a single), exponent form beyond them,
      // as the platform writes doubles.
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, n.isSingle ? "%.7G" : "%.15G", n.real);
      std::string text = buffer;
      if (text == "-0") text = "0";
      return text;
    }
  }
}

HRESULT make_bstr(const std::string& ascii, VARIANT* out) {
  const std::u16string wide(ascii.begin(), ascii.end());
  BSTR bstr = standin::AllocBstr(wide);
  if (bstr == nullptr) return E_OUTOFMEMORY;
  out->vt = VT_BSTR;
  out->bstrVal = bstr;
  return S_OK;
}

HRESULT convert(const VARIANT& value, LCID locale, USHORT flags, VARTYPE type, VARIANT* out);

// A dispatch object converts through its value property (DISPID_VALUE).
HRESULT convert_value_property(IDispatch* object, LCID locale, USHORT flags, VARTYPE type,
                               VARIANT* out) {
  if (object == nullptr || (flags & VARIANT_NOVALUEPROP)) return DISP_E_TYPEMISMATCH;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  standin::UniqueVariant result;
  HRESULT hr = object->Invoke(DISPID_VALUE, IID_NULL, locale, DISPATCH_PROPERTYGET, &none,
                              result.get(), nullptr, nullptr);
  if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
  VARIANT inner{};
  if (HRESULT valueHr = standin::internal::variant_value(*result.get(), &inner); FAILED(valueHr)) {
    return valueHr;
  }
  // One level only: a value property that is itself an object does not convert.
  return convert(inner, locale, flags | VARIANT_NOVALUEPROP, type, out);
}

HRESULT convert(const VARIANT& value, LCID locale, USHORT flags, VARTYPE type, VARIANT* out) {
  VariantInit(out);
  if (value.vt == type) return VariantCopy(out, &value);
  if (type == VT_EMPTY) return S_OK;
  if (type == VT_NULL) {
    if (value.vt != VT_EMPTY) return DISP_E_TYPEMISMATCH;
    out->vt = VT_NULL;
    return S_OK;
  }
  if (value.vt == VT_NULL || value.vt == VT_ERROR || type == VT_ERROR) return DISP_E_TYPEMISMATCH;
  if (type == VT_UNKNOWN || type == VT_DISPATCH) {
    if (value.vt != VT_UNKNOWN && value.vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
    if (value.punkVal == nullptr) {
      out->vt = type;
      out->punkVal = nullptr;
      return S_OK;
    }
    void* object = nullptr;
    HRESULT hr = value.punkVal->QueryInterface(type == VT_UNKNOWN ? IID_IUnknown : IID_IDispatch, &object);
    if (FAILED(hr)) return E_NOINTERFACE;
    out->vt = type;
    out->byref = object;
    return S_OK;
  }
  if (value.vt == VT_DISPATCH) return convert_value_property(value.pdispVal, locale, flags, type, out);
  if (value.vt == VT_UNKNOWN) return DISP_E_TYPEMISMATCH;

  if (type == VT_BSTR) {
    if (value.vt == VT_EMPTY) return make_bstr("", out);
    if (value.vt == VT_DATE) return E_NOTIMPL;
    if (value.vt == VT_BOOL && (flags & (VARIANT_ALPHABOOL | VARIANT_LOCALBOOL))) {
      return make_bstr(value.boolVal != 0 ? "True" : "False", out);
    }
    Number n;
    if (HRESULT hr = number_from_value(value, &n); FAILED(hr)) return hr;
    return make_bstr(number_text(n), out);
  }
  if (!is_numeric_type(type)) return DISP_E_BADVARTYPE;

  Number n;
  if (value.vt == VT_BSTR) {
    if (type == VT_DATE) return E_NOTIMPL;
    const std::u16string_view text(value.bstrVal ? value.bstrVal : u"", SysStringLen(value.bstrVal));
    if (type == VT_BOOL) {
      std::size_t begin = text.find_first_not_of(u" \t");
      std::size_t last = text.find_last_not_of(u" \t");
      const std::u16string_view word =
          begin == std::u16string_view::npos ? std::u16string_view() : text.substr(begin, last - begin + 1);
      if (equals_ignoring_case(word, "true") || equals_ignoring_case(word, "#true#")) {
        out->vt = VT_BOOL;
        out->boolVal = VARIANT_TRUE;
        return S_OK;
      }
      if (equals_ignoring_case(word, "false") || equals_ignoring_case(word, "#false#")) {
        out->vt = VT_BOOL;
        out->boolVal = VARIANT_FALSE;
        return S_OK;
      }
    }
    if (HRESULT hr = parse_number(text, &n); FAILED(hr)) return hr;
  } else if (HRESULT hr = number_from_value(value, &n); FAILED(hr)) {
    return hr;
  }
  return from_number(n, type, out);
}

bool is_target_type(VARTYPE type) { return standin::internal::is_value_type(type); }

}  // namespace

extern "C" {

HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* source, USHORT flags, VARTYPE type) {
  return VariantChangeTypeEx(dest, source, LOCALE_USER_DEFAULT, flags, type);
}

HRESULT VariantChangeTypeEx(VARIANTARG* dest, const VARIANTARG* source, LCID locale, USHORT flags,
                            VARTYPE type) {
  return standin::internal::com_guarded([&]() -> HRESULT {
    if (dest == nullptr || source == nullptr) return E_INVALIDARG;
    if (!is_target_type(type)) return DISP_E_BADVARTYPE;
    VARIANT value{};
    if (HRESULT hr = standin::internal::variant_value(*source, &value); FAILED(hr)) return hr;
    VARIANT result{};
    if (HRESULT hr = convert(value, locale, flags, type, &result); FAILED(hr)) {
      VariantClear(&result);
      return hr;
    }
    // What `dest` held goes only now: `dest` may be `source`, whose value the
    // conversion read.
    if (HRESULT hr = VariantClear(dest); FAILED(hr)) {
      VariantClear(&result);
      return hr;
    }
    *dest = result;
    return S_OK;
  });
}

}  // extern "C"
