#pragma once

// Shared by remote.rc and the code; plain defines because the resource compiler reads them too.
#define IDI_REMOTE 1
