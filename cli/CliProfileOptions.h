#pragma once

#include "CliOptionGroup.h"

// --profile and --template: whole records of the job from a stored set-up, found by name in
// the user's profile or template folder, or read from a file. --list-profiles and
// --list-templates print the stored names and end the run. This group applies first; the
// groups after it change single values of the records it fills.
class TCliProfileOptions : public ICliOptionGroup {
public:
    void addOptions(QCommandLineParser& parser) override;
    TResult<> apply(const QCommandLineParser& parser, TCliRequest& request) override;

private:
    QCommandLineOption FProfile{
        QStringLiteral("profile"),
        QStringLiteral("Start from a profile: format and options, size, watermarks, corrections, "
                       "rename and border. NAME of a stored profile, or an .xml FILE."),
        QStringLiteral("NAME|FILE")};
    QCommandLineOption FTemplate{
        QStringLiteral("template"),
        QStringLiteral(
            "Take the watermarks of a template, in place of a profile's. NAME of a stored "
            "template, or an .xml FILE."),
        QStringLiteral("NAME|FILE")};
    QCommandLineOption FListProfiles{QStringLiteral("list-profiles"),
                                     QStringLiteral("Print the names of the stored profiles.")};
    QCommandLineOption FListTemplates{QStringLiteral("list-templates"),
                                      QStringLiteral("Print the names of the stored templates.")};
};
