/*
 * Turns the program's arguments into either the settings to start with or an exit code, touching
 * no display. The work splits in two: read() only parses the list and returns an Outcome with the
 * text to print, while handle() converts argv, writes that text to the standard streams and
 * reduces the Outcome to one variant. A refusal carries its reason and the full help on the error
 * side; help and version go to the output side with code 0.
 */
#include "window/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace cli {

Outcome read(const QStringList& arguments, const QString& version) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("TwinBreak, a brick-breaking arcade game with two mirrored paddles.\n"
                       "The controls are listed in twinbreak(6)."));
    // Not addHelpOption(): it also offers --help-all with Qt's own options, which the game rejects.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help and exit."));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Print the version and exit."));
    const QCommandLineOption mute(
        QStringLiteral("mute"),
        QStringLiteral("Start with Sound off (Options > Sound, or M, switches it on)."));
    // Qt programs take options such as -platform with one dash; name them whole when refusing.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(help);
    parser.addOption(versionOption);
    parser.addOption(mute);

    const QString program =
        arguments.isEmpty() ? QStringLiteral("twinbreak") : QFileInfo(arguments.first()).fileName();
    const auto helpText = [&] {
        // Without a QCoreApplication the parser does not know the program's name.
        return parser.helpText().replace(QStringLiteral("<executable_name>"), program);
    };
    const auto refuse = [&](const QString& why) {
        return Outcome{.exitCode = EXIT_FAILURE,
                       .err = program + QStringLiteral(": ") + why + QStringLiteral("\n\n") + helpText()};
    };

    // parse() only reports a failure, where process() would print and end the program itself.
    // Errors are tested before help and version, so "--help --bogus" is refused with EXIT_FAILURE
    // instead of printing the help alone.
    if (!parser.parse(arguments)) {
        return refuse(parser.errorText());
    }
    if (!parser.positionalArguments().isEmpty()) {
        return refuse(QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    }
    if (parser.isSet(help)) {
        return Outcome{.out = helpText()};
    }
    if (parser.isSet(versionOption)) {
        return Outcome{.out = QStringLiteral("TwinBreak ") + version + QStringLiteral("\n")};
    }
    return Outcome{.start = true, .settings = {.mute = parser.isSet(mute)}};
}

std::variant<Settings, int> handle(int argc, char* argv[], const char* version) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const Outcome outcome = read(arguments, QString::fromUtf8(version));
    if (outcome.start) {
        return outcome.settings;
    }
    // Only one of the two texts is filled here: out for help or version, err for a refusal.
    // Writing the empty one prints nothing.
    std::fputs(outcome.out.toLocal8Bit().constData(), stdout);
    std::fputs(outcome.err.toLocal8Bit().constData(), stderr);
    return outcome.exitCode;
}

} // namespace cli
