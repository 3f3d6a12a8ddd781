// Copying and merging result-buffer chains of extended data.
#pragma once

#include "cad/base/ads_types.h"

namespace standin::internal {

// A deep copy of one result buffer (strings and binary chunks included).
resbuf* copy_resbuf(const resbuf* rb);
// A deep copy of a whole chain.
resbuf* copy_chain(const resbuf* chain);
// The groups of one application (its 1001 group and what follows up to the
// next 1001), or of all applications when regappName is nullptr; names
// compare without regard to case.
resbuf* copy_xdata_of(const resbuf* xdata, const ACHAR* regappName);
// Replaces, in the owned chain current, the data of every application that
// changes names (an application given with no data is removed). Returns the
// new chain; current is consumed.
resbuf* merge_xdata(resbuf* current, const resbuf* changes);

// Builds a chain from deep copies, one buffer at a time.
class ChainBuilder {
 public:
  // False when memory ran out (the buffer is not added).
  bool append(const resbuf& rb);
  // Hands the chain over; the builder is empty after.
  resbuf* release();

 private:
  standin::UniqueResbuf m_head;
  resbuf* m_tail = nullptr;
};

}  // namespace standin::internal
