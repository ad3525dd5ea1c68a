#pragma once

#include <QString>
#include <QStringList>

#include <variant>

// The command line, read before Qt is started: --help and --version must work without a display.
namespace cli {

// What the game starts with.
struct Settings {
    bool mute = false; // Sound starts off, and no audio device is opened until it is switched on
};

// What the arguments ask for: to start the game, or to print something and end.
struct Outcome {
    bool start = false; // start the game with these settings; the other members are then unused
    Settings settings;
    int exitCode = 0;
    QString out; // for standard output
    QString err; // for standard error
};

// arguments begins with the program's name, as argv does. Needs no QCoreApplication.
Outcome read(const QStringList& arguments, const QString& version);

// Reads argv and prints what read() asks for: the settings to start the game with, or the code to
// end with.
std::variant<Settings, int> handle(int argc, char* argv[], const char* version);

} // namespace cli
