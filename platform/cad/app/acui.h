// The host's user-interface library, as far as modules call it.
#pragma once

// Prepares the user-interface library for a module that uses its dialogs
// and controls; a module calls it from DllMain. Calling it again is
// harmless. The stand-in's library needs no preparation.
void InitAcUiDLL();
