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
