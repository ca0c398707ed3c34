#pragma once

#include <string>
#include <string_view>

namespace platform {
class DriveTypes;
class Registry;
}

namespace app {

// What start-up needs of a window system; the Qt and the Win32 programs implement it.
class Program
{
public:
    virtual ~Program() = default;
    virtual std::string executablePath() const = 0;
    // Creates the main window, not yet shown, over the catalogue at catalogPath; the title
    // captions the program's message boxes.
    virtual void createMainWindow(std::string_view applicationTitle, const std::string& catalogPath)
        = 0;
    // Shows the main window and runs the message loop until it closes; returns the exit code.
    virtual int runMainWindow() = 0;
    // The last-resort report: a box captioned "Application Error" with a stop icon.
    virtual void showApplicationError(std::string_view text) = 0;
};

// The catalogue the program searches: lista.dat, always beside the executable, so that a copied
// folder takes its catalogue with it.
std::string catalogPathFor(std::string_view executable);

// The program from start to end: the main window, the install path, the message loop. Any error
// before the loop ends in the last-resort report and exit code 1; the window is then never shown.
int RunProgram(
    Program& program, const platform::DriveTypes& drives, const platform::Registry& registry);

}
