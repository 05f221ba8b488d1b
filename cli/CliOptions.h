#pragma once

#include <QStringList>

// Exit codes of orvelle-cli.
enum TCliExit { ceAllWritten = 0, ceSomeFailed = 1, ceUsage = 2 };

// Parses the command line, prints help, version or the usage error, and returns the exit code.
int RunCliOptions(const QStringList& arguments);
