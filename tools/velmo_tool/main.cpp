// velmo-tool: the playlist core from the command line, for scripts and benchmarks.

#include "analyze_command.h"
#include "categorize_command.h"
#include "download_command.h"
#include "guide_command.h"
#include "parse_command.h"

#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Goes to stderr, so a script that reads stdout never takes the help text for output.
void printUsage()
{
    std::fputs("usage: velmo-tool COMMAND ...\n"
               "  parse INPUT [--count]   the playlist at INPUT (URL, code or file) as JSON\n"
               "  analyze TEXT            every title analysis of TEXT (a name or a URL) as JSON\n"
               "  categorize INPUT [--group G | --no-group] [--search S] [--guide-map FILE]\n"
               "                          the groups and the display list of the playlist screen\n"
               "  download URL... [--dir DIR]\n"
               "                          download the files, one JSON line per change, then their paths\n"
               "  guide FILE [--now TIME] [--dump]\n"
               "                          what an XMLTV guide keeps around TIME (UTC), as JSON lines\n",
               stderr);
}

} // namespace

// Picks a command by the first argument and hands it the rest. What the command returns becomes
// the exit status of the process; a missing or unknown command gives 2, the same status the
// commands shown here use for wrong arguments.
int main(int argc, char *argv[])
{
    // Must exist before any command runs: the download command enters its event loop with exec.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(u"velmo-tool"_s);
    // The first entry is the program itself, so dropping it leaves an empty list when no command
    // was typed.
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        printUsage();
        return 2;
    }
    // takeFirst removes the command name, so run sees only its own arguments. The comparisons are
    // exact and case-sensitive: Parse ends at the usage text.
    const QString command = arguments.takeFirst();
    if (command == u"parse"_s)
        return ParseCommand::run(arguments);
    if (command == u"analyze"_s)
        return AnalyzeCommand::run(arguments);
    if (command == u"categorize"_s)
        return CategorizeCommand::run(arguments);
    if (command == u"download"_s)
        return DownloadCommand::run(arguments);
    if (command == u"guide"_s)
        return GuideCommand::run(arguments);
    printUsage();
    return 2;
}
