// Reserved vtable slots of automation interfaces: the positions a client
// does not call keep their places, so that the slots it calls (by
// position, from another module) are where the interface's type library
// puts them.
#pragma once

#include "com/hresult.h"
#include "com/unknown.h"

// One reserved slot at position n, answering E_NOTIMPL whatever it is
// passed.
#define STANDIN_AX_RESERVED(n) \
  virtual HRESULT STDMETHODCALLTYPE Reserved##n() { return E_NOTIMPL; }

// Runs of reserved slots from position first: 2, 3, 5 or 10 of them, named
// Reserved<first>_<k> for the k-th (the position is first + k).
#define STANDIN_AX_RESERVED_2(first) \
  STANDIN_AX_RESERVED(first##_0)     \
  STANDIN_AX_RESERVED(first##_1)
#define STANDIN_AX_RESERVED_3(first) \
  STANDIN_AX_RESERVED_2(first)       \
  STANDIN_AX_RESERVED(first##_2)
#define STANDIN_AX_RESERVED_5(first) \
  STANDIN_AX_RESERVED_3(first)       \
  STANDIN_AX_RESERVED(first##_3)     \
  STANDIN_AX_RESERVED(first##_4)
#define STANDIN_AX_RESERVED_10(first) \
  STANDIN_AX_RESERVED_5(first)        \
  STANDIN_AX_RESERVED(first##_5)      \
  STANDIN_AX_RESERVED(first##_6)      \
  STANDIN_AX_RESERVED(first##_7)      \
  STANDIN_AX_RESERVED(first##_8)      \
  STANDIN_AX_RESERVED(first##_9)
