// AcRxObject, the root of the host's run-time class system, and the macros
// that give a C++ class its run-time class object.
//
//   class AcDbLine : public AcDbCurve {
//    public:
//     ACRX_DECLARE_MEMBERS(AcDbLine);
//   };
//   ACRX_DXF_DEFINE_MEMBERS(AcDbLine, AcDbCurve, "LINE", "")   // in the .cpp
//   AcDbLine::rxInit();   // registers "AcDbLine" in the class dictionary
#pragma once

#include "cad/base/ac_char.h"
#include "cad/base/error_status.h"

class AcRxClass;

namespace AcRx {

enum Ordering { kLessThan = -1, kEqual = 0, kGreaterThan = 1, kNotOrderable = 2 };

// Messages the host sends to a module's acrxEntryPoint.
enum AppMsgCode {
  kNullMsg = 0,
  kInitAppMsg = 1,
  kUnloadAppMsg = 2,
  kLoadDwgMsg = 3,
  kUnloadDwgMsg = 4,
  kInvkSubrMsg = 5,
  kCfgMsg = 6,
  kEndMsg = 7,
  kQuitMsg = 8,
  kSaveMsg = 9,
  kDependencyMsg = 10,
  kNoDependencyMsg = 11,
  kOleUnloadAppMsg = 12,
  kPreQuitMsg = 13,
  kInitDialogMsg = 14,
  kEndDialogMsg = 15,
  kSuspendMsg = 16,
};

enum AppRetCode { kRetOK = 0, kRetError = 3 };

enum DictIterType { kDictSorted = 0, kDictCollated = 1 };

}  // namespace AcRx

#define ACRX_DECLARE_MEMBERS(CLASS_NAME)                                    \
  static AcRxClass* desc();                                                 \
  static CLASS_NAME* cast(const AcRxObject* inPtr) {                        \
    return (inPtr == nullptr || !inPtr->isKindOf(CLASS_NAME::desc()))       \
               ? nullptr                                                    \
               : const_cast<CLASS_NAME*>(static_cast<const CLASS_NAME*>(inPtr)); \
  }                                                                         \
  virtual AcRxClass* isA() const;                                           \
  static AcRxClass* gpDesc;                                                 \
  static void rxInit()

class AcRxObject {
 public:
  // The destructor holds the first virtual slot, isA the second, as on the
  // host.
  virtual ~AcRxObject();
  ACRX_DECLARE_MEMBERS(AcRxObject);

  virtual AcRxObject* clone() const;
  virtual Acad::ErrorStatus copyFrom(const AcRxObject* other);
  virtual bool isEqualTo(const AcRxObject* other) const;
  virtual AcRx::Ordering comparedTo(const AcRxObject* other) const;

  bool isKindOf(const AcRxClass* aClass) const;
  // The protocol object registered for protocolClass on this object's
  // class or its nearest ancestor; nullptr when there is none.
  AcRxObject* queryX(const AcRxClass* protocolClass) const;
  // As queryX, but a missing protocol object is fatal (acrx_abort), as on
  // the host.
  AcRxObject* x(const AcRxClass* protocolClass) const;

 protected:
  AcRxObject() = default;
};

namespace standin::internal {
AcRxClass* lookupClassByName(const ACHAR* name);
AcRxClass* registerClass(const ACHAR* name, const ACHAR* parent, AcRxObject* (*cons)(),
                         const ACHAR* dxfName, const ACHAR* appName);
}  // namespace standin::internal

// Definitions for a class without a pseudo-constructor.
#define ACRX_NO_CONS_DEFINE_MEMBERS(CLASS_NAME, PARENT_CLASS)                  \
  AcRxClass* CLASS_NAME::gpDesc = nullptr;                                     \
  AcRxClass* CLASS_NAME::desc() {                                              \
    if (gpDesc == nullptr) gpDesc = standin::internal::lookupClassByName(#CLASS_NAME); \
    return gpDesc;                                                             \
  }                                                                            \
  AcRxClass* CLASS_NAME::isA() const { return CLASS_NAME::desc(); }            \
  void CLASS_NAME::rxInit() {                                                  \
    gpDesc = standin::internal::registerClass(#CLASS_NAME, #PARENT_CLASS, nullptr, nullptr, nullptr); \
  }

// Definitions for a class with a DXF name and a default pseudo-constructor.
#define ACRX_DXF_DEFINE_MEMBERS(CLASS_NAME, PARENT_CLASS, DXF_NAME, APP_NAME)  \
  AcRxClass* CLASS_NAME::gpDesc = nullptr;                                     \
  AcRxClass* CLASS_NAME::desc() {                                              \
    if (gpDesc == nullptr) gpDesc = standin::internal::lookupClassByName(#CLASS_NAME); \
    return gpDesc;                                                             \
  }                                                                            \
  AcRxClass* CLASS_NAME::isA() const { return CLASS_NAME::desc(); }            \
  void CLASS_NAME::rxInit() {                                                  \
    gpDesc = standin::internal::registerClass(                                 \
        #CLASS_NAME, #PARENT_CLASS, []() -> AcRxObject* { return new CLASS_NAME(); }, \
        DXF_NAME, APP_NAME);                                                   \
  }

// As ACRX_DXF_DEFINE_MEMBERS for an abstract class (no pseudo-constructor).
#define ACRX_DXF_DEFINE_ABSTRACT_MEMBERS(CLASS_NAME, PARENT_CLASS, DXF_NAME, APP_NAME) \
  AcRxClass* CLASS_NAME::gpDesc = nullptr;                                     \
  AcRxClass* CLASS_NAME::desc() {                                              \
    if (gpDesc == nullptr) gpDesc = standin::internal::lookupClassByName(#CLASS_NAME); \
    return gpDesc;                                                             \
  }                                                                            \
  AcRxClass* CLASS_NAME::isA() const { return CLASS_NAME::desc(); }            \
  void CLASS_NAME::rxInit() {                                                  \
    gpDesc = standin::internal::registerClass(#CLASS_NAME, #PARENT_CLASS, nullptr, DXF_NAME, APP_NAME); \
  }
