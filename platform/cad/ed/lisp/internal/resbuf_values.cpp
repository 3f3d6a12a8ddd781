// Conversions between values and result-buffer chains, both walking nested
// lists with a stack of their own.
#include "cad/ed/lisp/internal/resbuf_values.h"

#include <vector>

#include "cad/ed/lisp/internal/printer.h"

namespace standin::internal::lisp {
namespace {

// Appends to a chain being built.
class ChainBuilder {
 public:
  resbuf* add(int restype) {
    resbuf* rb = acutNewRb(restype);
    if (rb == nullptr) return nullptr;
    if (m_tail == nullptr) {
      m_head.reset(rb);
    } else {
      m_tail->rbnext = rb;
    }
    m_tail = rb;
    return rb;
  }
  UniqueResbuf take() {
    m_tail = nullptr;
    return std::move(m_head);
  }

 private:
  UniqueResbuf m_head;
  resbuf* m_tail = nullptr;
};

// A list of two or three reals travels as a point.
bool is_point(const Value& list, double point[3], int& count) {
  count = 0;
  ListCursor cursor(list);
  for (; cursor.hasCell(); cursor.next()) {
    if (count == 3 || cursor.car().kind() != ValueKind::kReal) return false;
    point[count++] = cursor.car().real();
  }
  return cursor.rest().isNil() && count >= 2;
}

Result out_of_memory() { return Result::error("insufficient memory"); }

Result add_atom(ChainBuilder& chain, const Value& value) {
  resbuf* rb = nullptr;
  switch (value.kind()) {
    case ValueKind::kNil:
      rb = chain.add(RTNIL);
      break;
    case ValueKind::kInteger: {
      const std::int32_t n = value.integer();
      const bool isShort = n >= -32768 && n <= 32767;
      rb = chain.add(isShort ? RTSHORT : RTLONG);
      if (rb != nullptr && isShort) rb->resval.rint = static_cast<short>(n);
      if (rb != nullptr && !isShort) rb->resval.rlong = n;
      break;
    }
    case ValueKind::kReal:
      rb = chain.add(RTREAL);
      if (rb != nullptr) rb->resval.rreal = value.real();
      break;
    case ValueKind::kString:
      rb = chain.add(RTSTR);
      if (rb != nullptr) {
        rb->resval.rstring = acutNewString(value.string().c_str());
        if (rb->resval.rstring == nullptr) return out_of_memory();
      }
      break;
    case ValueKind::kSymbol:
      if (value.symbol()->name == "T") {
        rb = chain.add(RTT);
      } else if (value.symbol()->name.empty()) {
        rb = chain.add(RTVOID);
      } else {
        return Result::error("bad argument type: " + print_readable(value));
      }
      break;
    case ValueKind::kEntityName:
    case ValueKind::kSelectionSet:
      rb = chain.add(value.kind() == ValueKind::kEntityName ? RTENAME : RTPICKS);
      if (rb != nullptr) {
        rb->resval.rlname[0] = value.name()[0];
        rb->resval.rlname[1] = value.name()[1];
      }
      break;
    case ValueKind::kList:
    case ValueKind::kBuiltin:
    case ValueKind::kUserFunction:
    case ValueKind::kExternal:
    case ValueKind::kVlaObject:
    case ValueKind::kVariant:
    case ValueKind::kCaughtError:
      return Result::error("bad argument type: " + print_readable(value));
  }
  if (rb == nullptr) return out_of_memory();
  return Value();
}

Result add_value(ChainBuilder& chain, const Value& value) {
  std::vector<const Value*> rests;  // the rest of each open list
  const Value* next = &value;
  while (true) {
    if (next != nullptr) {
      double point[3];
      int count = 0;
      if (next->isList() && is_point(*next, point, count)) {
        resbuf* rb = chain.add(count == 2 ? RTPOINT : RT3DPOINT);
        if (rb == nullptr) return out_of_memory();
        for (int i = 0; i < count; ++i) rb->resval.rpoint[i] = point[i];
      } else if (next->isList()) {
        if (chain.add(RTLB) == nullptr) return out_of_memory();
        rests.push_back(&next->cons().cdr);
        next = &next->cons().car;
        continue;
      } else if (Result r = add_atom(chain, *next); !r.ok()) {
        return r;
      }
      next = nullptr;
    }
    if (rests.empty()) return Value();
    const Value* rest = rests.back();
    if (rest->isList()) {
      rests.back() = &rest->cons().cdr;
      next = &rest->cons().car;
      continue;
    }
    if (!rest->isNil()) {
      if (chain.add(RTDOTE) == nullptr) return out_of_memory();
      if (Result r = add_atom(chain, *rest); !r.ok()) return r;
    }
    if (chain.add(RTLE) == nullptr) return out_of_memory();
    rests.pop_back();
  }
}

Value point_value(const resbuf& rb, int count) {
  Value list;
  for (int i = count - 1; i >= 0; --i) list = Value::cons(Value::real(rb.resval.rpoint[i]), std::move(list));
  return list;
}

// The value of one scalar result buffer; false for RTLB, RTLE, RTDOTE and
// codes with no value.
bool scalar_value(Interpreter& lisp, const resbuf& rb, Value& value) {
  switch (rb.restype) {
    case RTSHORT:
      value = Value::integer(rb.resval.rint);
      return true;
    case RTLONG:
      value = Value::integer(rb.resval.rlong);
      return true;
    case RTREAL:
    case RTANG:
    case RTORINT:
      value = Value::real(rb.resval.rreal);
      return true;
    case RTSTR:
      value = Value::string(rb.resval.rstring != nullptr ? rb.resval.rstring : "");
      return true;
    case RTENAME:
    case RTPICKS:
      value = Value::name(rb.restype == RTENAME ? ValueKind::kEntityName : ValueKind::kSelectionSet,
                          rb.resval.rlname[0], rb.resval.rlname[1]);
      return true;
    case RTPOINT:
      value = point_value(rb, 2);
      return true;
    case RT3DPOINT:
      value = point_value(rb, 3);
      return true;
    case RTT:
      value = lisp.truth(true);
      return true;
    case RTNIL:
      value = Value();
      return true;
    case RTVOID:
      value = Value::symbol(lisp.blank());
      return true;
    default:
      return false;
  }
}

// A list being rebuilt from the chain.
struct OpenList {
  std::vector<Value> items;
  bool dotted = false;
  bool hasTail = false;
  Value tail;
};

Value close_list(OpenList& list) {
  Value result = list.hasTail ? std::move(list.tail) : Value();
  for (auto it = list.items.rbegin(); it != list.items.rend(); ++it)
    result = Value::cons(std::move(*it), std::move(result));
  return result;
}

}  // namespace

Result arguments_to_chain(Arguments args, UniqueResbuf& chain) {
  ChainBuilder builder;
  for (const Value& arg : args)
    if (Result r = add_value(builder, arg); !r.ok()) return r;
  chain = builder.take();
  return Value();
}

Result chain_to_value(Interpreter& lisp, const resbuf* chain, ChainShape shape) {
  const Result malformed = Result::error("malformed result-buffer list");
  std::vector<OpenList> open(1);  // open[0]: the top level
  for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) {
    if (!lisp.charge(1)) return Interpreter::budget_error();
    if (rb->restype == RTLB) {
      if (open.back().hasTail) return malformed;
      open.emplace_back();
      continue;
    }
    if (rb->restype == RTDOTE) {
      if (open.back().items.empty() || open.back().dotted) return malformed;
      open.back().dotted = true;
      continue;
    }
    Value value;
    if (rb->restype == RTLE) {
      if (open.size() == 1) return malformed;
      if (open.back().dotted && !open.back().hasTail) return malformed;
      value = close_list(open.back());
      open.pop_back();
    } else if (!scalar_value(lisp, *rb, value)) {
      return malformed;
    }
    OpenList& into = open.back();
    if (into.hasTail) return malformed;
    if (into.dotted) {
      into.tail = std::move(value);
      into.hasTail = true;
    } else {
      into.items.push_back(std::move(value));
    }
  }
  if (open.size() != 1) return malformed;
  OpenList& top = open.front();
  if (top.dotted && !top.hasTail) return malformed;
  if (shape == ChainShape::kList) return close_list(top);
  if (top.items.size() != 1 || top.dotted) return malformed;
  return std::move(top.items.front());
}

Value variable_to_value(const resbuf& rb) {
  switch (rb.restype) {
    case RTSHORT:
      return Value::integer(rb.resval.rint);
    case RTLONG:
      return Value::integer(rb.resval.rlong);
    case RTREAL:
    case RTANG:
      return Value::real(rb.resval.rreal);
    case RTSTR:
      return Value::string(rb.resval.rstring != nullptr ? rb.resval.rstring : "");
    case RTPOINT:
      return point_value(rb, 2);
    case RT3DPOINT:
      return point_value(rb, 3);
    default:
      return Value();
  }
}

}  // namespace standin::internal::lisp
