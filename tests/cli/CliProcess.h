#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// What one run of orvelle-cli left: its exit code, its standard output and its error lines.
struct TCliRun {
    int Code = -1; // -1 when it did not end by itself
    QString Out;
    QStringList Errors; // lines of stderr
};

// The run's outcome once the process has ended.
inline TCliRun Finished(QProcess& cli) {
    TCliRun run;
    if (!cli.waitForFinished(120000) || cli.exitStatus() != QProcess::NormalExit)
        return run;
    run.Code = cli.exitCode();
    run.Out = QString::fromUtf8(cli.readAllStandardOutput());
    run.Errors = QString::fromUtf8(cli.readAllStandardError()).split(QLatin1Char('\n'));
    run.Errors.removeAll(QString());
    return run;
}

// Runs orvelle-cli as a user would, in `folder`.
inline TCliRun RunCli(const QStringList& arguments, const QString& folder) {
    QProcess cli;
    cli.setWorkingDirectory(folder);
    cli.start(QStringLiteral(ORVELLE_CLI), arguments);
    return Finished(cli);
}
