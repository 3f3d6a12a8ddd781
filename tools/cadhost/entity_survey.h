// cadhost --inspect: every top-level entity of a drawing's model space
// hovered as a user would, and the popup it shows, one JSON object a line.
//
//   {"handle": "8A", "type": "LINE", "x": 10.5, "y": 3.0, "popup": "LINE\nLayer: 0, ..."}
//   {"handle": "8B", "type": "XLINE", "x": null, "y": null, "popup": null, "reason": "..."}
#pragma once

#include <string>
#include <vector>

#include "host_session.h"

namespace cadhost {

// With the host started: opens the drawing, loads the modules (the one
// built for the emulated release beside the program when `modules` is
// empty) and prints one line per entity on standard output, nothing else;
// `quiet` keeps the command line's text off it.
// With a `pictures` folder (made if missing), each entity whose popup showed
// also gets a picture there of the screen around the popup and the cursor
// (survey_picture.h), named in its line's "picture".
// Returns the exit status: 0, or 1 when the drawing or a module could not
// be opened or the folder made (the reason on standard error, nothing on
// standard output).
int RunInspect(const std::string& drawing, const std::vector<std::string>& modules,
               CommandLineEcho& quiet, const std::string& pictures = {});

// Text as a JSON string, quotes included; the text must be UTF-8.
std::string JsonString(const std::string& utf8);
// A finite number as JSON, in the shortest form that reads back the same,
// with a fraction part ("3.0", "10.5", "1e+21").
std::string JsonNumber(double value);

}  // namespace cadhost
