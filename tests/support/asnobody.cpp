/*
 * Forks, runs the work in the child and turns its wait status into a result.
 */
#include "asnobody.h"

#include <sys/wait.h>
#include <unistd.h>

int RunAsNobody(const std::function<int()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t nobody = 65534;
        // The group goes first: after setresuid the child has lost the right to change it.
        if (::getuid() == 0
            && (::setresgid(nobody, nobody, nobody) != 0
                || ::setresuid(nobody, nobody, nobody) != 0))
            ::_exit(100);
        ::_exit(work());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
