/*
 * Answers the conversion engine's questions and shows its progress for a run without a window.
 * Questions are matched by their exact text: missing sources follow SkipMissing, a missing folder
 * is created, and an output that cannot be overwritten counts as a failure and is skipped.
 * Anything else is printed and given a fixed answer. Failures and skipped sources are counted,
 * outcomes go to the report, and Ctrl-C, TERM and HUP only set a flag that isCancelled returns.
 */
#include "CliHost.h"

#include "CliReport.h"
#include "engine/EngineTexts.h"

#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
constexpr int BarWidth = 40;
// Written by the signal handler and read by isCancelled; this atomic flag is all the handler
// touches.
std::atomic<bool> Interrupted{false};

void OnInterrupt(int) {
    Interrupted = true;
}

void PrintError(const QString& text) {
    QTextStream err(stderr);
    QString line = text;
    // Messages go out on one line: a CRLF becomes ': ' and any other newline becomes '; '.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(": "));
    line.replace(QLatin1Char('\n'), QStringLiteral("; "));
    err << "orvelle-cli: " << line << "\n";
}
} // namespace

TCliHost::TCliHost(const TCliRequest& request)
    : FOnExists(request.OnExists), FSkipMissing(request.SkipMissing),
      FBar(!request.Quiet && ::isatty(STDERR_FILENO)), FReport(request.Report) {}

void TCliHost::CatchInterrupt() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, OnInterrupt);
}

TMsgAnswer TCliHost::ask(TMsgIcon, const QString& text, TMsgButtons buttons) {
    if (text == EngineText::SourceMissingAtStart() || text == EngineText::SourceVanished())
        return FSkipMissing ? TMsgAnswer::Yes : TMsgAnswer::No;
    // -d DIR is created when missing.
    if (text == EngineText::CreateFolderQuestion())
        return TMsgAnswer::Yes;
    // Asked only after Overwrite: the output that cannot be replaced is skipped, never given
    // a name that was not asked for.
    if (text.startsWith(EngineText::CantOverwriteLead())) {
        ++FFailures;
        // Only the text before the first CRLF is printed.
        PrintError(text.section(QStringLiteral("\r\n"), 0, 0));
        return TMsgAnswer::No;
    }
    PrintError(text);
    if (buttons == TMsgButtons::Ok)
        return TMsgAnswer::Ok;
    // For other questions, an Ok box gets Ok, a box whose buttons are exactly Yes gets Yes, and
    // any other gets No.
    return buttons == TMsgButtons::Yes ? TMsgAnswer::Yes : TMsgAnswer::No;
}

TSameNameReply TCliHost::askSameName(const QString&, const QString&, bool showApplyAll) {
    // Only the one output document is asked about without "Apply to all".
    if (!showApplyAll && FOnExists == TSameNameAnswer::Skip)
        FDocumentSkipped = true;
    return {FOnExists, true};
}

void TCliHost::progressStart(int maximum, const QString&) {
    FMaximum = maximum;
    FValue = 0;
    draw();
}

void TCliHost::progressStep(int increment) {
    FValue += increment;
    draw();
}

void TCliHost::progressSetMaximum(int maximum) {
    FMaximum = maximum;
    draw();
}

void TCliHost::progressSetValue(int value) {
    FValue = value;
    draw();
}

void TCliHost::progressFinish() {
    if (FBar)
        std::fputs("\n", stderr);
}

bool TCliHost::isCancelled() const {
    return Interrupted;
}

void TCliHost::report(TMsgIcon, const QString& text) {
    ++FFailures;
    // Ends the bar's line first, so the message starts on a fresh line.
    if (FBar)
        std::fputs("\n", stderr);
    PrintError(text);
}

void TCliHost::draw() {
    if (!FBar || FMaximum <= 0)
        return;
    // min caps the bar at full when the value overshoots; for example, 30 of 120 fills 40*30/120 =
    // 10 of 40 cells.
    const int filled = BarWidth * std::min(FValue, FMaximum) / FMaximum;
    std::fprintf(stderr, "\r[%s%s] %d/%d", QByteArray(filled, '#').constData(),
                 QByteArray(BarWidth - filled, ' ').constData(), FValue, FMaximum);
    std::fflush(stderr);
}

void TCliHost::reportImagesNotAdded(const QStringList& existing,
                                    const QList<TNotAddedImage>& invalid) {
    for (const QString& path : existing)
        PrintError(path + QStringLiteral(": Existing image"));
    for (const TNotAddedImage& image : invalid)
        PrintError(image.Path + QStringLiteral(": ") + image.Type);
}

void TCliHost::sourceFinished(const TSourceOutcome& outcome) {
    // Left out at the last moment: another process took the name meanwhile.
    if (outcome.Status == TSourceStatus::Skipped)
        ++FSkipped;
    if (FReport)
        FReport->add(outcome);
}
