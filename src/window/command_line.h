#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The command line, read before Qt is started: --help and --version must work without a display.
namespace cli {

// What the arguments ask for: to start the game, or to print something and end.
struct Outcome {
    bool start = false; // start the game; the other members are then unused
    int exitCode = 0;
    QString out; // for standard output
    QString err; // for standard error
};

// arguments begins with the program's name, as argv does. Needs no QCoreApplication.
Outcome read(const QStringList& arguments, const QString& version);

// Reads argv and prints what read() asks for. nullopt: start the game; otherwise end with this code.
std::optional<int> handle(int argc, char* argv[], const char* version);

} // namespace cli
