// Every Win32 header of the stand-in, for code that wants them all.
#pragma once

#include "win32/codepage.h"
#include "win32/environment.h"
#include "win32/last_error.h"
#include "win32/locale.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/registry.h"
#include "win32/resource.h"
#include "win32/user32.h"
#include "win32/dialog.h"
#include "win32/win32_types.h"
#include "win32/commdlg.h"
#include "win32/help.h"
#include "win32/message_box.h"
#include "win32/gdi.h"
#include "win32/screen_capture.h"
