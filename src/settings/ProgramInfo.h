#pragma once

#include "core/Result.h"

#include <QString>

// The program information of data/const.dat.
struct TProgramInfo {
    QString AppName;
    QString AppVerName;
    QString VersionInfo;
    QString VersionBuild;
    QString AppCopyright;
    QString AppPublisher;
    QString AppHelpURL;
    QString AppPublisherURL;
    QString AppSupportURL;
    QString AppUpdatesURL;
    QString SupportMail;
    QString PurchaseURL;
    QString FeedbackURL;
    QString DownloadFAQUR;
    QString PurchaseFAQURL;
    QString FAQUR;
};

// Reads programFolder + "data/const.dat": one "key=value" entry per line, split at the first
// "=", neither side trimmed; "[Settings]" lines, unknown keys and lines without a known key are
// ignored, and a repeated key takes the later value. Fails, with the message to show, when
// const.dat cannot be read.
TResult<TProgramInfo> LoadProgramInfo(const QString& programFolder);

// Reads the entries of const.dat's text into info.
void ParseProgramInfo(const QString& text, TProgramInfo& info);
