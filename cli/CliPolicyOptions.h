/*
 * Declares the group for the two existing-output and missing-source policies. Both take a POLICY
 * word and have a default, rename and skip, which apply reads back and checks.
 */
#pragma once

#include "CliOptionGroup.h"

// --on-exists and --on-missing: the answers to the questions a window would ask.
class TCliPolicyOptions : public ICliOptionGroup {
public:
    void addOptions(QCommandLineParser& parser) override;
    TResult<> apply(const QCommandLineParser& parser, TCliRequest& request) override;

private:
    // The default rename is what apply sees when the option is absent, so it must stay one of the
    // three words apply accepts.
    QCommandLineOption FOnExists{QStringLiteral("on-exists"),
                                 QStringLiteral("An output that exists: rename (default), "
                                                "overwrite or skip; one that cannot be "
                                                "overwritten is skipped."),
                                 QStringLiteral("POLICY"), QStringLiteral("rename")};
    QCommandLineOption FOnMissing{QStringLiteral("on-missing"),
                                  QStringLiteral("A source that is missing: skip (default) or "
                                                 "stop."),
                                  QStringLiteral("POLICY"), QStringLiteral("skip")};
};
