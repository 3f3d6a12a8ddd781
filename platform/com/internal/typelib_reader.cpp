// The MSFT reader: segments located and checked once, then every type, its
// members and their type descriptors read through bounds-checked accessors.
#include "com/internal/typelib_reader.h"

#include "com/internal/text.h"

#include <cstring>

namespace standin::internal {
namespace {

enum Segment {
  kTypeInfoTable = 0,
  kImportInfo = 1,
  kImportFiles = 2,
  kReferences = 3,
  kGuidTable = 5,
  kNameTable = 7,
  kStringTable = 8,
  kTypeDescs = 9,
  kArrayDescs = 10,
  kCustomData = 11,
  kSegmentCount = 15
};

constexpr std::size_t kHeaderSize = 0x54;
constexpr std::uint32_t kHelpDllFlag = 0x100;
constexpr int kMaxTypeDescDepth = 32;

struct Span {
  std::size_t offset = 0;
  std::size_t length = 0;
  bool present = false;
};

class File {
 public:
  explicit File(std::span<const std::byte> bytes) : m_bytes(bytes) {}

  bool i32(std::size_t at, std::int32_t* value) const {
    if (at > m_bytes.size() || m_bytes.size() - at < 4) {
      return false;
    }
    std::uint32_t v = 0;
    std::memcpy(&v, m_bytes.data() + at, 4);
    *value = static_cast<std::int32_t>(v);
    return true;
  }
  bool u16(std::size_t at, std::uint16_t* value) const {
    if (at > m_bytes.size() || m_bytes.size() - at < 2) {
      return false;
    }
    std::memcpy(value, m_bytes.data() + at, 2);
    return true;
  }
  bool bytes(std::size_t at, std::size_t count, const std::byte** data) const {
    if (at > m_bytes.size() || m_bytes.size() - at < count) {
      return false;
    }
    *data = m_bytes.data() + at;
    return true;
  }
  std::size_t size() const { return m_bytes.size(); }

 private:
  std::span<const std::byte> m_bytes;
};

class Reader {
 public:
  Reader(std::span<const std::byte> bytes, TlbLibrary* library) : m_file(bytes), m_lib(*library) {}

  HRESULT read() {
    const std::byte* magic = nullptr;
    if (!m_file.bytes(0, 4, &magic) || std::memcmp(magic, "MSFT", 4) != 0) {
      return TYPE_E_UNSUPFORMAT;
    }
    if (m_file.size() < kHeaderSize) {
      return TYPE_E_INVDATAREAD;
    }
    std::int32_t posGuid, lcid, varflags, version, flags, count, helpString, helpContext, nameOffset, helpFile;
    if (!m_file.i32(0x08, &posGuid) || !m_file.i32(0x0C, &lcid) || !m_file.i32(0x14, &varflags) ||
        !m_file.i32(0x18, &version) || !m_file.i32(0x1C, &flags) || !m_file.i32(0x20, &count) ||
        !m_file.i32(0x24, &helpString) || !m_file.i32(0x2C, &helpContext) || !m_file.i32(0x38, &nameOffset) ||
        !m_file.i32(0x3C, &helpFile) || !m_file.i32(0x4C, &m_dispatchHref) || count < 0 || count > 0xFFFF) {
      return TYPE_E_INVDATAREAD;
    }
    std::size_t directory = kHeaderSize + 4 * static_cast<std::size_t>(count);
    if (static_cast<std::uint32_t>(varflags) & kHelpDllFlag) {
      directory += 4;
    }
    for (int i = 0; i < kSegmentCount; ++i) {
      std::int32_t offset, length;
      if (!m_file.i32(directory + 16 * i, &offset) || !m_file.i32(directory + 16 * i + 4, &length)) {
        return TYPE_E_INVDATAREAD;
      }
      if (offset == -1) {
        continue;
      }
      if (offset < 0 || length < 0 || static_cast<std::size_t>(offset) > m_file.size() ||
          m_file.size() - static_cast<std::size_t>(offset) < static_cast<std::size_t>(length)) {
        return TYPE_E_INVDATAREAD;
      }
      m_segments[i] = Span{static_cast<std::size_t>(offset), static_cast<std::size_t>(length), true};
    }
    if ((varflags & 0xF) > SYS_WIN64) {
      return TYPE_E_INVDATAREAD;
    }
    m_lib.lcid = static_cast<LCID>(lcid);
    m_lib.syskind = static_cast<SYSKIND>(varflags & 0xF);
    m_lib.major = static_cast<WORD>(version & 0xFFFF);
    m_lib.minor = static_cast<WORD>((static_cast<std::uint32_t>(version) >> 16) & 0xFFFF);
    m_lib.flags = static_cast<WORD>(flags);
    m_lib.helpContext = static_cast<DWORD>(helpContext);
    if (!guid(posGuid, &m_lib.guid) || !name(nameOffset, &m_lib.name) || !string(helpString, &m_lib.doc) ||
        !string(helpFile, &m_lib.helpFile)) {
      return TYPE_E_INVDATAREAD;
    }
    m_lib.types.resize(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
      if (!type(static_cast<std::size_t>(i), &m_lib.types[static_cast<std::size_t>(i)])) {
        return TYPE_E_INVDATAREAD;
      }
    }
    if (!imports()) {
      return TYPE_E_INVDATAREAD;
    }
    return S_OK;
  }

 private:
  // Offset `at` (plus `count` bytes) inside segment `segment`, as a file
  // offset.
  bool in(Segment segment, std::int64_t at, std::size_t count, std::size_t* fileOffset) const {
    const Span& span = m_segments[segment];
    if (!span.present || at < 0 || static_cast<std::uint64_t>(at) > span.length ||
        span.length - static_cast<std::size_t>(at) < count) {
      return false;
    }
    *fileOffset = span.offset + static_cast<std::size_t>(at);
    return true;
  }

  bool seg_i32(Segment segment, std::int64_t at, std::int32_t* value) const {
    std::size_t offset = 0;
    return in(segment, at, 4, &offset) && m_file.i32(offset, value);
  }

  bool guid(std::int32_t at, GUID* value) const {
    if (at < 0) {
      *value = GUID_NULL;
      return true;
    }
    std::size_t offset = 0;
    const std::byte* data = nullptr;
    if (!in(kGuidTable, at, 16, &offset) || !m_file.bytes(offset, 16, &data)) {
      return false;
    }
    std::memcpy(value, data, 16);
    return true;
  }

  static std::u16string text_of(const std::byte* data, std::size_t length) {
    return ansi_to_utf16(std::string_view(reinterpret_cast<const char*>(data), length));
  }

  bool name(std::int32_t at, std::u16string* value) const {
    value->clear();
    if (at < 0) {
      return true;
    }
    std::size_t offset = 0;
    std::int32_t length = 0;
    const std::byte* data = nullptr;
    if (!seg_i32(kNameTable, static_cast<std::int64_t>(at) + 8, &length)) {
      return false;
    }
    const std::size_t count = static_cast<std::size_t>(length & 0xFF);
    if (!in(kNameTable, static_cast<std::int64_t>(at) + 12, count, &offset) || !m_file.bytes(offset, count, &data)) {
      return false;
    }
    *value = text_of(data, count);
    return true;
  }

  bool string(std::int32_t at, std::u16string* value) const {
    value->clear();
    if (at < 0) {
      return true;
    }
    std::size_t offset = 0;
    std::uint16_t length = 0;
    const std::byte* data = nullptr;
    if (!in(kStringTable, at, 2, &offset) || !m_file.u16(offset, &length) ||
        !in(kStringTable, static_cast<std::int64_t>(at) + 2, length, &offset) ||
        !m_file.bytes(offset, length, &data)) {
      return false;
    }
    *value = text_of(data, length);
    return true;
  }

  // A data type: a plain VARTYPE, or a descriptor of the descriptor segment.
  bool type_desc(std::int32_t encoded, TYPEDESC* desc, int depth) {
    *desc = TYPEDESC{};
    if (encoded < 0) {
      desc->vt = static_cast<VARTYPE>(encoded & 0xFFFF);
      return true;
    }
    if (depth > kMaxTypeDescDepth) {
      return false;  // a chain of descriptors that never ends
    }
    std::int32_t head = 0;
    std::int32_t sub = 0;
    if (!seg_i32(kTypeDescs, encoded, &head) || !seg_i32(kTypeDescs, static_cast<std::int64_t>(encoded) + 4, &sub)) {
      return false;
    }
    desc->vt = static_cast<VARTYPE>(head & 0xFFFF);
    switch (desc->vt & VT_TYPEMASK) {
      case VT_PTR:
      case VT_SAFEARRAY: {
        TYPEDESC pointee;
        if (!type_desc(sub, &pointee, depth + 1)) {
          return false;
        }
        m_lib.typeDescs.push_back(pointee);
        desc->lptdesc = &m_lib.typeDescs.back();
        return true;
      }
      case VT_USERDEFINED:
        desc->hreftype = static_cast<HREFTYPE>(sub);
        return true;
      case VT_CARRAY:
        return array_desc(sub, desc, depth);
      default:
        return true;
    }
  }

  // An array descriptor: element type, dimension count, then a bound per
  // dimension.
  bool array_desc(std::int32_t at, TYPEDESC* desc, int depth) {
    std::int32_t element = 0;
    std::int32_t dims = 0;
    if (!seg_i32(kArrayDescs, at, &element) || !seg_i32(kArrayDescs, static_cast<std::int64_t>(at) + 4, &dims)) {
      return false;
    }
    const int count = dims & 0xFFFF;
    if (count < 1 || count > 64) {
      return false;
    }
    std::vector<std::byte> storage(sizeof(ARRAYDESC) + sizeof(SAFEARRAYBOUND) * static_cast<std::size_t>(count));
    auto* array = reinterpret_cast<ARRAYDESC*>(storage.data());
    if (!type_desc(element, &array->tdescElem, depth + 1)) {
      return false;
    }
    array->cDims = static_cast<USHORT>(count);
    for (int i = 0; i < count; ++i) {
      std::int32_t elements = 0;
      std::int32_t lower = 0;
      if (!seg_i32(kArrayDescs, static_cast<std::int64_t>(at) + 8 + 8 * i, &elements) ||
          !seg_i32(kArrayDescs, static_cast<std::int64_t>(at) + 12 + 8 * i, &lower)) {
        return false;
      }
      array->rgbounds[i] = SAFEARRAYBOUND{static_cast<ULONG>(elements), lower};
    }
    m_lib.arrayDescs.push_back(std::move(storage));
    desc->lpadesc = reinterpret_cast<ARRAYDESC*>(m_lib.arrayDescs.back().data());
    return true;
  }

  // A constant or default value: with the top bit set, a VARTYPE in bits
  // 26-30 and the value in the low 26 bits; else the offset of a custom
  // data entry (a VARTYPE word, then the value).
  bool value(std::int32_t encoded, VARIANT* out) {
    VariantInit(out);
    if (encoded < 0) {
      // Only small numbers are held in place; any other type here would
      // make the value's bits a string or an object to free later.
      const auto vt = static_cast<VARTYPE>((static_cast<std::uint32_t>(encoded) >> 26) & 0x1F);
      switch (vt) {
        case VT_I1:
        case VT_UI1:
        case VT_I2:
        case VT_UI2:
        case VT_BOOL:
        case VT_I4:
        case VT_UI4:
        case VT_INT:
        case VT_UINT:
        case VT_ERROR:
          break;
        default:
          return false;
      }
      out->vt = vt;
      out->lVal = encoded & 0x03FFFFFF;
      return true;
    }
    std::size_t offset = 0;
    std::uint16_t vt = 0;
    if (!in(kCustomData, encoded, 2, &offset) || !m_file.u16(offset, &vt)) {
      return false;
    }
    const std::int64_t data = static_cast<std::int64_t>(encoded) + 2;
    const std::byte* bytes = nullptr;
    switch (vt) {
      case VT_I1:
      case VT_UI1:
      case VT_I2:
      case VT_UI2:
      case VT_BOOL:
      case VT_I4:
      case VT_UI4:
      case VT_INT:
      case VT_UINT:
      case VT_R4:
      case VT_ERROR:
      case VT_HRESULT:
        if (!in(kCustomData, data, 4, &offset) || !m_file.bytes(offset, 4, &bytes)) {
          return false;
        }
        std::memcpy(&out->lVal, bytes, 4);
        break;
      case VT_I8:
      case VT_UI8:
      case VT_R8:
      case VT_CY:
      case VT_DATE:
        if (!in(kCustomData, data, 8, &offset) || !m_file.bytes(offset, 8, &bytes)) {
          return false;
        }
        std::memcpy(&out->llVal, bytes, 8);
        break;
      case VT_BSTR: {
        std::int32_t length = 0;
        if (!seg_i32(kCustomData, data, &length) || length < 0 ||
            !in(kCustomData, data + 4, static_cast<std::size_t>(length), &offset) ||
            !m_file.bytes(offset, static_cast<std::size_t>(length), &bytes)) {
          return false;
        }
        const std::u16string text = text_of(bytes, static_cast<std::size_t>(length));
        out->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        if (!out->bstrVal) {
          return false;
        }
        break;
      }
      default:
        return true;  // a value this platform does not carry stays VT_EMPTY
    }
    out->vt = vt;
    return true;
  }

  bool type(std::size_t index, TlbType* type) {
    const std::int64_t base = static_cast<std::int64_t>(index * kTypeEntrySize);
    std::int32_t kind, memOffset, elements, posGuid, flags, nameOffset, version, doc, helpContext, implVft, size,
        datatype1;
    if (!seg_i32(kTypeInfoTable, base, &kind) || !seg_i32(kTypeInfoTable, base + 0x04, &memOffset) ||
        !seg_i32(kTypeInfoTable, base + 0x18, &elements) || !seg_i32(kTypeInfoTable, base + 0x2C, &posGuid) ||
        !seg_i32(kTypeInfoTable, base + 0x30, &flags) || !seg_i32(kTypeInfoTable, base + 0x34, &nameOffset) ||
        !seg_i32(kTypeInfoTable, base + 0x38, &version) || !seg_i32(kTypeInfoTable, base + 0x3C, &doc) ||
        !seg_i32(kTypeInfoTable, base + 0x44, &helpContext) || !seg_i32(kTypeInfoTable, base + 0x4C, &implVft) ||
        !seg_i32(kTypeInfoTable, base + 0x50, &size) || !seg_i32(kTypeInfoTable, base + 0x54, &datatype1)) {
      return false;
    }
    if ((kind & 0xF) >= TKIND_MAX) {
      return false;
    }
    type->kind = static_cast<TYPEKIND>(kind & 0xF);
    type->alignment = static_cast<WORD>((kind >> 11) & 0x1F);
    type->flags = static_cast<WORD>(flags);
    type->major = static_cast<WORD>(version & 0xFFFF);
    type->minor = static_cast<WORD>((static_cast<std::uint32_t>(version) >> 16) & 0xFFFF);
    type->helpContext = static_cast<DWORD>(helpContext);
    type->sizeInstance = static_cast<ULONG>(size);
    const int pointerSize = m_lib.syskind == SYS_WIN64 ? 8 : 4;
    type->vftSlots = ((static_cast<std::uint32_t>(implVft) >> 16) & 0xFFFF) / pointerSize;
    if (!guid(posGuid, &type->guid) || !name(nameOffset, &type->name) || !string(doc, &type->doc)) {
      return false;
    }
    const int implCount = implVft & 0xFFFF;
    if (type->kind == TKIND_COCLASS) {
      // A chain of reference records: type, flags, custom data, next.
      std::int32_t at = datatype1;
      for (int i = 0; i < implCount && at >= 0; ++i) {
        std::int32_t href, implFlags, next;
        if (!seg_i32(kReferences, at, &href) || !seg_i32(kReferences, static_cast<std::int64_t>(at) + 4, &implFlags) ||
            !seg_i32(kReferences, static_cast<std::int64_t>(at) + 12, &next) || next == at) {
          return false;
        }
        type->impls.push_back(TlbImpl{static_cast<HREFTYPE>(href), implFlags});
        at = next;
      }
    } else if (type->kind == TKIND_ALIAS) {
      if (!type_desc(datatype1, &type->alias, 0)) {
        return false;
      }
    } else if (implCount > 0 && datatype1 >= 0) {
      type->impls.push_back(TlbImpl{static_cast<HREFTYPE>(datatype1), 0});
    } else if (implCount > 0 && type->kind == TKIND_DISPATCH && m_dispatchHref != -1) {
      // A dispatch interface names no base of its own: it is IDispatch,
      // which the header names once for the whole library.
      type->impls.push_back(TlbImpl{static_cast<HREFTYPE>(m_dispatchHref), 0});
    }
    const int funcCount = elements & 0xFFFF;
    const int varCount = (static_cast<std::uint32_t>(elements) >> 16) & 0xFFFF;
    if (funcCount + varCount == 0) {
      return true;
    }
    return members(memOffset, funcCount, varCount, pointerSize, type);
  }

  bool members(std::int32_t memOffset, int funcCount, int varCount, int pointerSize, TlbType* type) {
    if (memOffset < 0) {
      return false;
    }
    const std::size_t block = static_cast<std::size_t>(memOffset);
    std::int32_t infoLength = 0;
    if (!m_file.i32(block, &infoLength) || infoLength < 0) {
      return false;
    }
    const std::size_t records = block + 4;
    const std::size_t total = static_cast<std::size_t>(funcCount + varCount);
    const std::size_t arrays = records + static_cast<std::size_t>(infoLength);
    auto array = [&](int which, std::size_t i, std::int32_t* value) {
      return m_file.i32(arrays + (static_cast<std::size_t>(which) * total + i) * 4, value);
    };
    for (std::size_t i = 0; i < total; ++i) {
      std::int32_t memid, nameOffset, recordOffset;
      if (!array(0, i, &memid) || !array(1, i, &nameOffset) || !array(2, i, &recordOffset) || recordOffset < 0 ||
          recordOffset >= infoLength) {
        return false;
      }
      const std::size_t record = records + static_cast<std::size_t>(recordOffset);
      std::int32_t info = 0;
      if (!m_file.i32(record, &info)) {
        return false;
      }
      const std::size_t recordSize = static_cast<std::size_t>(info & 0xFFFF);
      if (static_cast<std::size_t>(recordOffset) + recordSize > static_cast<std::size_t>(infoLength)) {
        return false;
      }
      std::u16string memberName;
      if (!name(nameOffset, &memberName)) {
        return false;
      }
      if (i < static_cast<std::size_t>(funcCount)) {
        TlbFunc func;
        func.memid = memid;
        func.name = std::move(memberName);
        if (!function(record, recordSize, pointerSize, &func)) {
          return false;
        }
        type->funcs.push_back(std::move(func));
      } else {
        TlbVar var;
        var.memid = memid;
        var.name = std::move(memberName);
        if (!variable(record, recordSize, &var)) {
          return false;
        }
        type->vars.push_back(std::move(var));
      }
    }
    return true;
  }

  bool function(std::size_t record, std::size_t recordSize, int pointerSize, TlbFunc* func) {
    constexpr std::size_t kFixed = 0x18;
    std::int32_t dataType, flags, vtable, fkccic, args;
    if (recordSize < kFixed || !m_file.i32(record + 4, &dataType) || !m_file.i32(record + 8, &flags) ||
        !m_file.i32(record + 12, &vtable) || !m_file.i32(record + 16, &fkccic) || !m_file.i32(record + 20, &args)) {
      return false;
    }
    func->flags = static_cast<WORD>(flags);
    func->slot = static_cast<std::int16_t>(vtable & 0xFFFF) / pointerSize;
    const int funckind = fkccic & 0x7;
    const int invkind = (fkccic >> 3) & 0xF;
    const int callconv = (fkccic >> 8) & 0xF;
    if (funckind > FUNC_DISPATCH || callconv >= CC_MAX ||
        (invkind != INVOKE_FUNC && invkind != INVOKE_PROPERTYGET && invkind != INVOKE_PROPERTYPUT &&
         invkind != INVOKE_PROPERTYPUTREF)) {
      return false;
    }
    func->funckind = static_cast<FUNCKIND>(funckind);
    func->invkind = static_cast<INVOKEKIND>(invkind);
    func->callconv = static_cast<CALLCONV>(callconv);
    const bool hasDefaults = (fkccic & 0x1000) != 0;
    const std::size_t count = static_cast<std::size_t>(args & 0xFFFF);
    func->cParamsOpt = static_cast<SHORT>((static_cast<std::uint32_t>(args) >> 16) & 0xFFFF);
    const std::size_t tail = count * 12 + (hasDefaults ? count * 4 : 0);
    if (recordSize < kFixed + tail) {
      return false;
    }
    const std::size_t optional = (recordSize - kFixed - tail) / 4;
    std::int32_t helpContext = 0;
    std::int32_t helpString = -1;
    if (optional >= 1 && !m_file.i32(record + kFixed, &helpContext)) {
      return false;
    }
    if (optional >= 2 && !m_file.i32(record + kFixed + 4, &helpString)) {
      return false;
    }
    func->helpContext = static_cast<DWORD>(helpContext);
    if (!string(helpString, &func->doc) || !type_desc(dataType, &func->ret.tdesc, 0)) {
      return false;
    }
    const std::size_t params = record + recordSize - count * 12;
    const std::size_t defaults = params - (hasDefaults ? count * 4 : 0);
    for (std::size_t p = 0; p < count; ++p) {
      std::int32_t paramType, paramName, paramFlags;
      if (!m_file.i32(params + p * 12, &paramType) || !m_file.i32(params + p * 12 + 4, &paramName) ||
          !m_file.i32(params + p * 12 + 8, &paramFlags)) {
        return false;
      }
      TlbParam param;
      if (!name(paramName, &param.name) || !type_desc(paramType, &param.elem.tdesc, 0)) {
        return false;
      }
      param.elem.paramdesc.wParamFlags = static_cast<USHORT>(paramFlags);
      param.elem.paramdesc.pparamdescex = nullptr;
      if (hasDefaults && (paramFlags & PARAMFLAG_FHASDEFAULT)) {
        std::int32_t encoded = 0;
        if (!m_file.i32(defaults + p * 4, &encoded)) {
          return false;
        }
        m_lib.defaults.push_back(PARAMDESCEX{sizeof(PARAMDESCEX), {}});
        if (!value(encoded, &m_lib.defaults.back().varDefaultValue)) {
          return false;
        }
        param.elem.paramdesc.pparamdescex = &m_lib.defaults.back();
      } else {
        param.elem.paramdesc.wParamFlags &= static_cast<USHORT>(~PARAMFLAG_FHASDEFAULT);
      }
      func->params.push_back(std::move(param));
    }
    return true;
  }

  bool variable(std::size_t record, std::size_t recordSize, TlbVar* var) {
    std::int32_t dataType, flags, kind, offsValue;
    if (recordSize < 0x14 || !m_file.i32(record + 4, &dataType) || !m_file.i32(record + 8, &flags) ||
        !m_file.i32(record + 12, &kind) || !m_file.i32(record + 16, &offsValue)) {
      return false;
    }
    if ((kind & 0xFFFF) > VAR_DISPATCH) {
      return false;
    }
    var->flags = static_cast<WORD>(flags);
    var->varkind = static_cast<VARKIND>(kind & 0xFFFF);
    std::int32_t helpContext = 0;
    std::int32_t helpString = -1;
    if (recordSize >= 0x18 && !m_file.i32(record + 0x14, &helpContext)) {
      return false;
    }
    if (recordSize >= 0x1C && !m_file.i32(record + 0x18, &helpString)) {
      return false;
    }
    var->helpContext = static_cast<DWORD>(helpContext);
    if (!string(helpString, &var->doc) || !type_desc(dataType, &var->elem.tdesc, 0)) {
      return false;
    }
    if (var->varkind == VAR_CONST) {
      m_lib.constants.emplace_back();
      if (!value(offsValue, &m_lib.constants.back())) {
        return false;
      }
      var->constant = &m_lib.constants.back();
    } else if (var->varkind == VAR_PERINSTANCE) {
      var->oInst = static_cast<ULONG>(offsValue);
    }
    return true;
  }

  // Every import info, by its HREFTYPE: the type's GUID and its library.
  bool imports() {
    const Span& span = m_segments[kImportInfo];
    if (!span.present) {
      return true;
    }
    for (std::size_t at = 0; at + 12 <= span.length; at += 12) {
      std::int32_t flags, fileOffset, guidOffset;
      if (!seg_i32(kImportInfo, static_cast<std::int64_t>(at), &flags) ||
          !seg_i32(kImportInfo, static_cast<std::int64_t>(at) + 4, &fileOffset) ||
          !seg_i32(kImportInfo, static_cast<std::int64_t>(at) + 8, &guidOffset)) {
        return false;
      }
      // Bit 16 of the flags: the type is named by its GUID, else by its
      // index in the other library (types without a GUID, such as aliases).
      TlbImport import;
      import.byGuid = (flags & 0x10000) != 0;
      if (!import.byGuid) {
        import.index = static_cast<UINT>(guidOffset);
        guidOffset = -1;
      }
      std::int32_t libGuid, lcid, version;
      std::size_t offset = 0;
      std::uint16_t lengthBits = 0;
      const std::byte* text = nullptr;
      if (!guid(guidOffset, &import.typeGuid) || !seg_i32(kImportFiles, fileOffset, &libGuid) ||
          !seg_i32(kImportFiles, static_cast<std::int64_t>(fileOffset) + 4, &lcid) ||
          !seg_i32(kImportFiles, static_cast<std::int64_t>(fileOffset) + 8, &version) ||
          !guid(libGuid, &import.libGuid) || !in(kImportFiles, static_cast<std::int64_t>(fileOffset) + 12, 2, &offset) ||
          !m_file.u16(offset, &lengthBits)) {
        return false;
      }
      const std::size_t length = lengthBits >> 2;
      if (!in(kImportFiles, static_cast<std::int64_t>(fileOffset) + 14, length, &offset) ||
          !m_file.bytes(offset, length, &text)) {
        return false;
      }
      import.fileName.assign(reinterpret_cast<const char*>(text), length);
      import.lcid = static_cast<LCID>(lcid);
      import.major = static_cast<WORD>(version & 0xFFFF);
      import.minor = static_cast<WORD>((static_cast<std::uint32_t>(version) >> 16) & 0xFFFF);
      m_lib.imports.emplace_back(static_cast<HREFTYPE>(at | 1), std::move(import));
    }
    return true;
  }

  File m_file;
  TlbLibrary& m_lib;
  std::int32_t m_dispatchHref = -1;  // IDispatch's HREFTYPE, for dispatch interfaces
  Span m_segments[kSegmentCount];
};

}  // namespace

TlbLibrary::~TlbLibrary() {
  for (VARIANT& constant : constants) {
    VariantClear(&constant);
  }
  for (PARAMDESCEX& value : defaults) {
    VariantClear(&value.varDefaultValue);
  }
}

int TlbLibrary::typeIndexOf(HREFTYPE href) const {
  if (href % kTypeEntrySize != 0 || href / kTypeEntrySize >= types.size()) {
    return -1;
  }
  return static_cast<int>(href / kTypeEntrySize);
}

const TlbImport* TlbLibrary::importOf(HREFTYPE href) const {
  for (const auto& [key, import] : imports) {
    if (key == href) {
      return &import;
    }
  }
  return nullptr;
}

HRESULT read_type_library(std::span<const std::byte> file, TlbLibrary* library) {
  try {
    return Reader(file, library).read();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace standin::internal
