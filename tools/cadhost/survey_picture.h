// cadhost --inspect --pictures: what the user saw of each described entity,
// the screen cut around the popup and the resting cursor.
#pragma once

#include <cstddef>
#include <string>

#include "win32/screen_capture.h"
#include "win32/win32_types.h"

namespace cadhost {

// The screen now, cut to the popup's rectangle and the cursor's arrow at
// `cursor` (its tip), with room around them and clipped to the screen; the
// arrow is drawn in, as the user sees it.
standin::ScreenPicture SurveyPicture(const RECT& popup, POINT cursor);

// "003-8A-LINE.png": the entity's place in the survey (from 1), its handle
// and its type, with anything but letters, digits and '-' or '_' left out.
std::string SurveyPictureName(std::size_t index, const std::string& handle, const std::string& type);

}  // namespace cadhost
