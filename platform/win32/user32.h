// The whole window system in one include.
#pragma once

#include "win32/button.h"
#include "win32/clock.h"
#include "win32/edit.h"
#include "win32/hook.h"
#include "win32/input.h"
#include "win32/menu.h"
#include "win32/message.h"
#include "win32/static_control.h"
#include "win32/system_metrics.h"
#include "win32/thread.h"
#include "win32/timer.h"
#include "win32/update.h"
#include "win32/window.h"
#include "win32/window_class.h"
#include "win32/window_system.h"
