/*
 * Checks how the program's arguments are turned into an outcome: whether the game starts, with
 * which settings, and what is printed where. A run that does not start either succeeds with text
 * for standard output and exit code 0, or fails with text for standard error and a nonzero code.
 * The tests call the reader directly and inspect the outcome it returns.
 */
#include "window/command_line.h"

#include <gtest/gtest.h>

namespace {

// Puts a program path in front, as argument 0 of a real call, so tests list only what the user
// types. The fixed version keeps the expected text independent of the build.
cli::Outcome readArgs(QStringList arguments) {
    arguments.prepend(QStringLiteral("/usr/bin/twinbreak"));
    return cli::read(arguments, QStringLiteral("1.2.3"));
}

TEST(CommandLine, NoArgumentsStartsTheGameWithSound) {
    const cli::Outcome outcome = readArgs({});
    EXPECT_TRUE(outcome.start);
    EXPECT_FALSE(outcome.settings.mute);
    EXPECT_TRUE(outcome.out.isEmpty());
    EXPECT_TRUE(outcome.err.isEmpty());
}

TEST(CommandLine, MuteStartsTheGameWithoutSoundAndTakesNoValue) {
    const cli::Outcome outcome = readArgs({QStringLiteral("--mute")});
    EXPECT_TRUE(outcome.start);
    EXPECT_TRUE(outcome.settings.mute);
    EXPECT_TRUE(outcome.err.isEmpty());
    // Giving the switch a value is an error, not another way to turn it on.
    EXPECT_FALSE(readArgs({QStringLiteral("--mute=yes")}).start);
}

TEST(CommandLine, HelpNamesTheProgramAndItsOptions) {
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const cli::Outcome outcome = readArgs({option});
        EXPECT_FALSE(outcome.start);
        EXPECT_EQ(outcome.exitCode, 0);
        // The usage line must come first and show the bare command name, though argument 0 is a
        // full path.
        EXPECT_TRUE(outcome.out.startsWith(QStringLiteral("Usage: twinbreak [options]\n")))
            << outcome.out.toStdString();
        EXPECT_TRUE(outcome.out.contains(QStringLiteral("-h, --help")));
        EXPECT_TRUE(outcome.out.contains(QStringLiteral("-v, --version")));
        EXPECT_TRUE(outcome.out.contains(QStringLiteral("--mute")));
        EXPECT_TRUE(outcome.err.isEmpty());
    }
}

TEST(CommandLine, VersionPrintsNameAndVersion) {
    for (const QString& option : {QStringLiteral("--version"), QStringLiteral("-v")}) {
        const cli::Outcome outcome = readArgs({option});
        EXPECT_FALSE(outcome.start);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.out.toStdString(), "TwinBreak 1.2.3\n");
        EXPECT_TRUE(outcome.err.isEmpty());
    }
}

TEST(CommandLine, AnythingElseIsRefusedWithTheHelpOnStandardError) {
    // --help-all would list Qt's own options, and -platform is one: the game takes none of them.
    for (const QString& argument :
         {QStringLiteral("--bogus"), QStringLiteral("-x"), QStringLiteral("--help-all"),
          QStringLiteral("-platform"), QStringLiteral("level2")}) {
        const cli::Outcome outcome = readArgs({argument});
        EXPECT_FALSE(outcome.start) << argument.toStdString();
        EXPECT_NE(outcome.exitCode, 0);
        EXPECT_TRUE(outcome.out.isEmpty());
        EXPECT_TRUE(outcome.err.startsWith(QStringLiteral("twinbreak: "))) << outcome.err.toStdString();
        // Qt's message quotes the option without its dashes.
        QString named = argument;
        // Strips every leading dash, so --help-all is looked up as 'help-all' while level2 stays
        // as it is. For -platform the whole word must be quoted, not just its first letter.
        while (named.startsWith(u'-')) {
            named.remove(0, 1);
        }
        EXPECT_TRUE(outcome.err.contains(u'\'' + named + u'\'')) << outcome.err.toStdString();
        EXPECT_TRUE(outcome.err.contains(QStringLiteral("Usage: twinbreak [options]")));
    }
}

} // namespace
