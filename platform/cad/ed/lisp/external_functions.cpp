// The external-function tables (per document and per module) and the calls
// into modules, with the argument chain and the returned value of each call
// under way.
#include "cad/ed/lisp/external_functions.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "cad/db/database.h"
#include "cad/db/object_id.h"
#include "cad/ed/lisp/internal/external_calls.h"
#include "cad/ed/lisp/internal/resbuf_values.h"
#include "cad/rx/dynamic_linker.h"
#include "cad/rx/rx_dictionary.h"

namespace {

using standin::internal::lisp::ChainShape;
using standin::internal::lisp::Interpreter;
using standin::internal::lisp::Result;
using standin::internal::lisp::Value;

struct Definition {
  std::string module;  // the file name the dynamic linker knows it by
  int code = 0;
};

struct DirectFunction {
  std::string module;
  int code = 0;
  int (*function)() = nullptr;
};

// A call under way: what acedGetFunCode, acedGetArgs and the acedRet*
// functions work on.
struct Call {
  Interpreter* lisp = nullptr;
  int code = 0;
  standin::UniqueResbuf args;
  Value result;
};

// A document's table is keyed by its drawing's block table id, which no
// later drawing has, even one made in the same memory: a table left by a
// drawing that has gone never shows in another. The null id is the table
// used while no drawing is current.
using DocumentKey = AcDbObjectId;

class UnloadWatcher : public AcRxDLinkerReactor {
 public:
  void rxAppUnloaded(const ACHAR* moduleName) override;
};

struct State {
  std::map<DocumentKey, std::map<std::string, Definition>> documents;
  std::vector<DirectFunction> direct;
  std::vector<Call*> calls;  // innermost last
  UnloadWatcher* watcher = nullptr;
};

State& state() {
  static auto* s = new State();
  return *s;
}

DocumentKey current_document() {
  AcDbDatabase* db = acdbCurDwg();
  return db != nullptr ? db->blockTableId() : AcDbObjectId();
}

// Drops the tables of drawings that have gone.
void forget_closed_documents() {
  std::erase_if(state().documents, [](const auto& entry) { return !entry.first.isNull() && !entry.first.isValid(); });
}

void UnloadWatcher::rxAppUnloaded(const ACHAR* moduleName) {
  if (moduleName == nullptr) return;
  State& s = state();
  for (auto& [key, functions] : s.documents)
    std::erase_if(functions, [&](const auto& entry) { return entry.second.module == moduleName; });
  std::erase_if(s.documents, [](const auto& entry) { return entry.second.empty(); });
  std::erase_if(s.direct, [&](const DirectFunction& d) { return d.module == moduleName; });
}

// The module whose entry point runs, or nullptr. The first definition
// starts watching for unloads.
const char* calling_module() {
  AcRxDynamicLinker* linker = acrxDynamicLinker;
  if (linker == nullptr) return nullptr;
  State& s = state();
  if (s.watcher == nullptr) {
    s.watcher = new UnloadWatcher();
    linker->addReactor(s.watcher);
  }
  return linker->standinRunningModule();
}

const Definition* find_definition(const std::string& name) {
  const State& s = state();
  if (s.documents.empty()) return nullptr;
  auto document = s.documents.find(current_document());
  if (document == s.documents.end()) return nullptr;
  auto it = document->second.find(name);
  return it != document->second.end() ? &it->second : nullptr;
}

Call* current_call() { return state().calls.empty() ? nullptr : state().calls.back(); }

// Sets the current call's value; RTERROR outside a call or for a chain
// LISP cannot hold.
int set_result(const resbuf* chain, ChainShape shape) {
  Call* call = current_call();
  if (call == nullptr) return RTERROR;
  Result r = standin::internal::lisp::chain_to_value(*call->lisp, chain, shape);
  if (!r.ok()) return RTERROR;
  call->result = std::move(r.value());
  return RTNORM;
}

int set_result(Value value) {
  Call* call = current_call();
  if (call == nullptr) return RTERROR;
  call->result = std::move(value);
  return RTNORM;
}

}  // namespace

namespace standin::internal::lisp {

bool is_external_function(const std::string& name) { return find_definition(name) != nullptr; }

Result call_external_function(Interpreter& lisp, const std::string& name, Arguments args) {
  const Definition* found = find_definition(name);
  if (found == nullptr) return Result::error("no function definition: " + name);
  // Copied: the module may undefine the name while it runs.
  const Definition definition = *found;

  Call call;
  call.lisp = &lisp;
  call.code = definition.code;
  if (Result r = arguments_to_chain(args, call.args); !r.ok()) return r;

  int (*direct)() = nullptr;
  for (const DirectFunction& d : state().direct)
    if (d.module == definition.module && d.code == definition.code) direct = d.function;

  auto& calls = state().calls;
  calls.push_back(&call);
  struct Pop {
    std::vector<Call*>& calls;
    ~Pop() { calls.pop_back(); }
  } pop{calls};
  bool failed = false;
  if (direct != nullptr) {
    // A module's function must not throw into the host; one that does has
    // failed.
    try {
      failed = direct() == RSERR;
    } catch (...) {
      failed = true;
    }
  } else {
    AcRxDynamicLinker* linker = acrxDynamicLinker;
    if (linker == nullptr || !linker->isModuleLoaded(definition.module.c_str()))
      return Result::error("no function definition: " + name);
    failed = linker->standinSendMessage(definition.module.c_str(), AcRx::kInvkSubrMsg, nullptr) == AcRx::kRetError;
  }
  if (failed) return Result::error("ADS request error");
  return std::move(call.result);
}

}  // namespace standin::internal::lisp

int acedDefun(const ACHAR* name, int funcNumber) noexcept {
  try {
    if (name == nullptr || *name == '\0' || funcNumber < 0) return RTERROR;
    const char* module = calling_module();
    if (module == nullptr) return RTERROR;
    forget_closed_documents();
    state().documents[current_document()][standin::internal::lisp::upper_name(name)] = {module, funcNumber};
    return RTNORM;
  } catch (...) {
    return RTERROR;
  }
}

int acedUndef(const ACHAR* name, int funcNumber) noexcept {
  try {
    if (name == nullptr) return RTERROR;
    const char* module = calling_module();
    if (module == nullptr) return RTERROR;
    State& s = state();
    auto document = s.documents.find(current_document());
    if (document == s.documents.end()) return RTERROR;
    auto it = document->second.find(standin::internal::lisp::upper_name(name));
    if (it == document->second.end() || it->second.module != module || it->second.code != funcNumber) return RTERROR;
    document->second.erase(it);
    if (document->second.empty()) s.documents.erase(document);
    return RTNORM;
  } catch (...) {
    return RTERROR;
  }
}

int acedRegFunc(int (*fhdl)(), int fcode) noexcept {
  try {
    if (fcode < 0) return RTERROR;
    const char* module = calling_module();
    if (module == nullptr) return RTERROR;
    auto& direct = state().direct;
    std::erase_if(direct, [&](const DirectFunction& d) { return d.module == module && d.code == fcode; });
    if (fhdl != nullptr) direct.push_back({module, fcode, fhdl});
    return RTNORM;
  } catch (...) {
    return RTERROR;
  }
}

int acedGetFunCode() noexcept {
  const Call* call = current_call();
  return call != nullptr ? call->code : RTERROR;
}

resbuf* acedGetArgs() noexcept {
  const Call* call = current_call();
  return call != nullptr ? call->args.get() : nullptr;
}

int acedRetList(const resbuf* rbuf) noexcept {
  try {
    return set_result(rbuf, ChainShape::kList);
  } catch (...) {
    return RTERROR;
  }
}

int acedRetVal(const resbuf* rbuf) noexcept {
  try {
    if (rbuf == nullptr) return RTERROR;
    return set_result(rbuf, ChainShape::kValue);
  } catch (...) {
    return RTERROR;
  }
}

int acedRetInt(int ival) noexcept { return set_result(Value::integer(ival)); }
int acedRetReal(ads_real rval) noexcept { return set_result(Value::real(rval)); }

int acedRetStr(const ACHAR* s) noexcept {
  try {
    return set_result(Value::string(s != nullptr ? s : ""));
  } catch (...) {
    return RTERROR;
  }
}

int acedRetName(const ads_name aname, int type) noexcept {
  if (aname == nullptr || (type != RTENAME && type != RTPICKS)) return RTERROR;
  using standin::internal::lisp::ValueKind;
  return set_result(
      Value::name(type == RTENAME ? ValueKind::kEntityName : ValueKind::kSelectionSet, aname[0], aname[1]));
}

int acedRetPoint(const ads_point pt) noexcept {
  try {
    if (pt == nullptr) return RTERROR;
    Value point;
    for (int i = 2; i >= 0; --i) point = Value::cons(Value::real(pt[i]), std::move(point));
    return set_result(std::move(point));
  } catch (...) {
    return RTERROR;
  }
}

int acedRetT() noexcept {
  const Call* call = current_call();
  return call != nullptr ? set_result(call->lisp->truth(true)) : RTERROR;
}

int acedRetNil() noexcept { return set_result(Value()); }

int acedRetVoid() noexcept {
  const Call* call = current_call();
  return call != nullptr ? set_result(Value::symbol(call->lisp->blank())) : RTERROR;
}

namespace standin {

std::size_t externalFunctionCount() {
  forget_closed_documents();
  std::size_t count = 0;
  for (const auto& [key, functions] : state().documents) count += functions.size();
  return count;
}

bool isExternalFunctionDefined(const char* name) {
  return name != nullptr && find_definition(internal::lisp::upper_name(name)) != nullptr;
}

}  // namespace standin
