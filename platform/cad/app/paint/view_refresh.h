// A document's view follows its drawing: whatever a command or a program
// adds, changes or erases is repainted, as the host regenerates its display
// after a change.
#pragma once

namespace standin {
class HostDocument;
}

namespace standin::internal {

// From now on a change to any object of the document's drawing invalidates
// its view (while redrawing is suspended the invalidation is lost, as on
// the host: the window repaints when it is next invalidated).
void follow_drawing_changes(HostDocument& document);
// Stops that; the document's drawing must still exist.
void stop_following_drawing_changes(HostDocument& document);

}  // namespace standin::internal
