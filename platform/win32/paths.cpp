/*
 * Lists both characters that Windows takes as separators in a path.
 */
#include "paths.h"

namespace platform {

const std::string_view PathSeparators = "\\/";

}
