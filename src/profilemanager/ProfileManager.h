#pragma once

#include "settings/IProfileManager.h"

// The profile store: one XML file per profile in one folder, mirrored by a list kept in name
// order. A name must be 1 to 128 characters and a file name, so no profile lies outside the
// folder; two names that differ only in case are the same profile.
class TKoProfileManager final : public IKoProfileManager {
public:
    TResult<> InitProfiles(const QString& folder) override;
    void CloseProfiles() override;
    void LoadProfiles() override;
    TResult<TSaveProfileAnswer> SaveProfile(const QString& name, TProfile profile,
                                            bool overwrite) override;
    TResult<> DeleteProfile(const QString& name) override;
    const TProfileListInfo& GetProfiles() const override { return FProfiles; }
    QStringList LoadErrors() const override { return FLoadErrors; }
    TResult<TProfile> ReadProfileFile(const QString& path, QStringList& ignored) const override;

private:
    QString FilePath(const QString& name) const;
    int IndexOf(const QString& name) const;
    void Insert(TProfile profile);
    void LoadOne(const QString& path);

    QString FFolder; // with a trailing separator
    TProfileListInfo FProfiles;
    QStringList FLoadErrors;
};
