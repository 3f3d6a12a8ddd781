// The platform calls the uninstall command makes beyond host.h: the message
// box that asks the user, and the host's expression queue.
#pragma once

#include "cad/ed/command_processor.h"
#include "host/host.h"
#include "win32/message_box.h"
