#pragma once

#include <functional>

// Runs work in a child process that has given up root (tests run as root, who may read and
// write anything) and returns the child's exit code: work's result, or 100 when the child could
// not drop its rights, or -1 when it did not end normally.
int RunAsNobody(const std::function<int()>& work);
