#pragma once

#include "CliOptionGroup.h"

// --preset, --rename and --counter-start: the names of the outputs, as the rename page sets
// them. They change the rename record that a profile may have set.
class TCliRenameOptions : public ICliOptionGroup {
public:
    void addOptions(QCommandLineParser& parser) override;
    TResult<> apply(const QCommandLineParser& parser, TCliRequest& request) override;

private:
    QCommandLineOption FPreset{
        QStringLiteral("preset"),
        QStringLiteral("Output names: original (the source's name, default), original-counter "
                       "(the source's name, \"_\" and a counter) or custom (the --rename "
                       "pattern)."),
        QStringLiteral("PRESET")};
    QCommandLineOption FRename{
        QStringLiteral("rename"),
        QStringLiteral("Name the outputs by PATTERN, text with wildcards such as {Original_Name}, "
                       "{Counter}, {TIME_Date}, {EXIF_Model}, {EXIF_DateOriginal}, "
                       "{IMAGE_DstSize} (default {Original_Name}; implies --preset custom)."),
        QStringLiteral("PATTERN")};
    QCommandLineOption FCounterStart{
        QStringLiteral("counter-start"),
        QStringLiteral("Start the counter after N, in names and watermark texts (default 0: "
                       "the first image is 001)."),
        QStringLiteral("N")};
};
