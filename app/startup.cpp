/*
 * Runs the program's start in a fixed order, with one handler turning a failure before the message
 * loop into a report and an exit code.
 */
#include "startup.h"

#include "applicationtitle.h"
#include "errorreport.h"
#include "installpath.h"
#include "paths.h"

#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <typeinfo>

namespace app {

namespace {

// The error's class name without its namespace, as the report names it ("RegistryError").
std::string kindOf(const std::exception& error)
{
    // Through a reference to a polymorphic type, typeid gives the thrown class, not
    // std::exception.
    const char* mangled = typeid(error).name();
    int status = 0;
    // __cxa_demangle allocates with malloc, hence the free deleter.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    const std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // In "platform::RegistryError" the last colon is at 9, so the name starts at 10.
    return name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1);
}

}

std::string catalogPathFor(std::string_view executable)
{
    return platform::folderOf(executable) + "lista.dat";
}

int RunProgram(
    Program& program, const platform::DriveTypes& drives, const platform::Registry& registry)
{
    // Outlives the try block for the handler; still empty if executablePath() threw, which gives
    // module "?".
    std::string executable;
    try {
        executable = program.executablePath();
        program.createMainWindow(ApplicationTitle(executable), catalogPathFor(executable));
        RegisterInstallPath(executable, drives, registry);
    } catch (const std::exception& error) {
        const std::string module = executable.substr(platform::folderOf(executable).size());
        program.showApplicationError(
            ApplicationErrorText(kindOf(error), module.empty() ? "?" : module,
                reinterpret_cast<const void*>(&RunProgram), error.what()));
        return 1;
    }
    // Outside the try: an exception from the loop passes to the caller.
    return program.runMainWindow();
}

}
