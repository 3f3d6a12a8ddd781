// External functions: LISP functions a module defines with acedDefun and
// answers when kInvkSubrMsg arrives (or in a function registered with
// acedRegFunc), reading its arguments with acedGetArgs and handing back its
// value with an acedRet* call.
//
//   case AcRx::kLoadDwgMsg:
//     acedDefun("myfunc", 0);                  // in the document being loaded
//     acedRegFunc(MyFunc, 0);                  // optional: called directly
//     break;
//   case AcRx::kInvkSubrMsg:
//     if (acedGetFunCode() == 0) MyFunc();     // (myfunc 1 "a")
//     break;
//   int MyFunc() {
//     const resbuf* args = acedGetArgs();      // RTSHORT 1, RTSTR "a"
//     acedRetInt(42);                          // (myfunc 1 "a") gives 42
//     return RSRSLT;
//   }
//
// Where the definitions live: each document has its own table of names, as
// the host gives each document its own LISP namespace. The editor knows a
// document by its drawing: the table is the current drawing's (acdbCurDwg(),
// which the host makes the document's while it sends kLoadDwgMsg and
// kUnloadDwgMsg), and it goes with the drawing. A definition belongs to the
// module whose entry point is running when acedDefun is called (the
// dynamic linker knows which one), and every definition of a module goes
// when it is unloaded. Direct functions (acedRegFunc) belong to the module
// and its function code, in every document.
#pragma once

#include <cstddef>

#include "cad/base/ac_char.h"
#include "cad/base/ads_types.h"

// What an external function returns to the host: its value is ready, or it
// failed ("; error: ADS request error" in LISP).
#define RSRSLT 1
#define RSERR 3

// Defines `name` (case-insensitive) in the current document as the calling
// module's function number funcNumber (0 or more); a name already defined
// there is defined anew.
// Success: RTNORM. Failure: RTERROR, nothing defined: a null or empty name,
// a negative number, or no module's entry point running.
int acedDefun(const ACHAR* name, int funcNumber) noexcept;
// Removes the calling module's definition of `name` with that number from
// the current document. RTNORM, or RTERROR when there is none.
int acedUndef(const ACHAR* name, int funcNumber) noexcept;
// Registers fhdl as the calling module's direct function for fcode: a call
// of a name defined with that number runs fhdl instead of sending
// kInvkSubrMsg. nullptr removes the registration.
// Success: RTNORM. Failure: RTERROR (no module's entry point running, a
// negative code).
int acedRegFunc(int (*fhdl)(), int fcode) noexcept;

// During an external function's call: its function number. RTERROR when
// no external function is being called.
int acedGetFunCode() noexcept;
// During an external function's call: its arguments, owned by the host
// and valid until the call returns (do not free). nullptr for no arguments
// or outside a call. Integers within -32768..32767 arrive as RTSHORT,
// beyond as RTLONG; reals RTREAL; strings RTSTR; T RTT; nil RTNIL; entity
// names RTENAME; selection sets RTPICKS; a list of two or three reals
// RTPOINT or RT3DPOINT; any other list RTLB ... RTLE, with RTDOTE before a
// dotted tail.
resbuf* acedGetArgs() noexcept;

// The value the current external function returns; the last call wins and
// a function that makes none returns nil. Each returns RTNORM, or RTERROR
// (the value unchanged) outside an external function's call or for a value
// LISP cannot hold.
// acedRetList: the chain's items as the elements of a list (RTLB ... RTLE
// for nested lists, RTDOTE before a dotted tail); nullptr is nil.
int acedRetList(const resbuf* rbuf) noexcept;
// acedRetVal: one value of any type, a list between RTLB and RTLE.
int acedRetVal(const resbuf* rbuf) noexcept;
int acedRetInt(int ival) noexcept;
int acedRetReal(ads_real rval) noexcept;
int acedRetStr(const ACHAR* s) noexcept;
// type is RTENAME or RTPICKS.
int acedRetName(const ads_name aname, int type) noexcept;
int acedRetPoint(const ads_point pt) noexcept;
int acedRetT() noexcept;
int acedRetNil() noexcept;
// The blank value: the command line prints nothing for it.
int acedRetVoid() noexcept;

namespace standin {

// The definitions of every document, for leak and soak checks.
std::size_t externalFunctionCount();
// Whether the current document has an external function of that name.
bool isExternalFunctionDefined(const char* name);

}  // namespace standin
