// The hover engine: which drawing object lies under the cursor, and its
// description, picked through the host's own selection so that it finds
// what a pickbox pick at that pixel finds.
//
//   std::string text;                        // empty
//   if (DescribeObjectAtCursor(text)) {      // "AcDbLine\nLayer: 0, ..." or "*AcDbCircle\n..."
//     ... show text beside the cursor ...
//   }
//
//   {
//     PreviousSetKeeper keeper(true);        // the host's grip, pickfirst and 'Previous' sets saved
//     acedSSGet(nullptr, point, nullptr, nullptr, picked);  // replaces 'Previous'
//   }                                        // put back here, on every path
//
// User-interface thread only.
#pragma once

#include <string>

#include "host/host.h"
#include "host/host_owners.h"

namespace vistamere {

// Appends the description of the object under the cursor to text, with a
// "*" in front for an object picked inside a block reference. Returns
// whether text is non-empty afterwards. Fails (false, text unchanged)
// while the host is busy (unless the application's forced flag is set),
// when the cursor is not over the current document's view, without a
// working database, over empty space, or when a host call fails. Unless
// the application is Invasive, the host's 'Previous' set is the same
// afterwards (a forced show leaves the picked object as 'Previous').
bool DescribeObjectAtCursor(std::string& text);

// Keeps the host's grip set, pickfirst set and a copy of its 'Previous'
// selection set across one pick, and puts them back.
class PreviousSetKeeper {
 public:
  // Saves at once when captureNow is true.
  explicit PreviousSetKeeper(bool captureNow = false);
  // Restore.
  ~PreviousSetKeeper();
  PreviousSetKeeper(const PreviousSetKeeper&) = delete;
  PreviousSetKeeper& operator=(const PreviousSetKeeper&) = delete;

  // Saves the grip and pickfirst sets (acedSSGetFirst) and a copy of the
  // 'Previous' set (acedSSGet "_P"), releasing an earlier capture first.
  void Capture();
  // Frees what Capture saved without putting anything back.
  void Release();
  // Unless the application's forced flag is set, makes the saved copy the
  // host's 'Previous' set again (neither highlighted nor gripped), then
  // puts back the pickfirst and grip sets; when either of those was saved,
  // makes and deletes an invisible point at EXTMIN under the document lock
  // so that the host processes the change. Then Release. Does nothing
  // unless captured; when no 'Previous' set existed, re-establishes nothing.
  void Restore();

  bool IsCaptured() const { return m_captured != 0; }
  bool HasPrevious() const { return m_hasPrevious != 0; }

 private:
  void PutBackPrevious();
  void NotifyPickfirstChange();

  ResbufChain m_gripSet;
  ResbufChain m_pickfirstSet;
  BOOL m_hasPrevious = FALSE;
  ads_name m_previous = {0, 0};
  BOOL m_captured = FALSE;
};

}  // namespace vistamere
