// The host's character type: releases 15 and 16 are ANSI hosts, so text is
// bytes in the ANSI code page of the current locale.
#pragma once

using ACHAR = char;
#define ACRX_T(x) x
