// Marks the few functions a module exports to its host.
#pragma once

#define VISTAMERE_EXPORT extern "C" __attribute__((visibility("default")))
